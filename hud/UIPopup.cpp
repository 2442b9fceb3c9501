/*
 * Shows an error text, adding to the current one while the panel is open.
 */
#include "hud/UIPopup.h"

#include "engine/assets/Fields.h"
#include "ui/widgets/Text.h"

namespace kv {

void UIPopup::Show(const std::string& message) {
  engine::SceneObject* shown = panel.get();
  ui::Text* label = messageText.get();
  // The panel's state must be read before it is activated below, or a closed pop-up would also
  // keep its old text.
  if (label) label->text = shown && shown->activeSelf() ? label->text + ";\n" + message : message;
  if (shown) shown->SetActive(true);
}

void UIPopup::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("panel", panel);
  visitor.Field("messageText", messageText);
}

}  // namespace kv
