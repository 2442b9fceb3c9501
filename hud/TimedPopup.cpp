/*
 * Puts a coloured message on a panel and hides the panel by a timer that each new message
 * restarts; the message and colour are stored even when no text or panel is set.
 */
#include "hud/TimedPopup.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "ui/widgets/Text.h"

namespace kv {

void TimedPopup::Show(const std::string& message, engine::Color color) {
  message_ = message;
  color_ = color;
  if (messageText) {
    messageText->text = message;
    messageText->color = color;
  }
  if (panel) panel->SetActive(true);
  // Each message restarts the wait.
  CancelInvoke("Hide");
  Invoke("Hide", kShownSeconds, [this] {
    if (panel) panel->SetActive(false);
  });
}

void TimedPopup::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("panel", panel);
  visitor.Field("messageText", messageText);
}

}  // namespace kv
