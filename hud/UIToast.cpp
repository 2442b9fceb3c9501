/*
 * Shows a message and leaves the hiding to a routine whose id is kept in coroutine, so that the
 * next message can stop it. Without that stop, a message shown 4 s after another would vanish 1 s
 * later.
 */
#include "hud/UIToast.h"

#include "engine/assets/Fields.h"
#include "engine/scene/World.h"
#include "ui/UiSystem.h"
#include "ui/widgets/Text.h"

namespace kv {

void UIToast::Show(const std::string& message, engine::Color color) {
  engine::SceneObject* shown = panel.get();
  if (shown) shown->SetActive(true);
  if (coroutine) StopRoutine(coroutine);
  coroutine = StartRoutine(HidePopup(kShownSeconds));
  if (ui::Text* label = messageText.get()) {
    label->text = message;
    label->color = color;
  }
  // The panel fits the new text in this very frame.
  if (auto* rect = shown ? shown->GetComponent<ui::RectTransform>() : nullptr) world().Get<ui::UiSystem>().RebuildLayout(*rect);
}

engine::Routine UIToast::HidePopup(float delay) {
  co_await engine::WaitForSeconds{delay};
  if (engine::SceneObject* shown = panel.get()) shown->SetActive(false);
  // The finished routine's id is dropped, so a later Show has nothing to stop.
  coroutine = {};
}

void UIToast::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("panel", panel);
  visitor.Field("messageText", messageText);
}

}  // namespace kv
