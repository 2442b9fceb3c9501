/*
 * Fills in the question, binds the confirm button to the caller's action and opens the panel last,
 * so the dialog comes up with its new question and action already in place.
 */
#include "hud/UIConfirmation.h"

#include "engine/assets/Fields.h"
#include "hud/common/UIUtils.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {

void UIConfirmation::Show(const std::string& message, std::function<void()> onConfirm) {
  if (ui::Text* label = messageText.get()) label->text = message;
  UIUtils::BindClick(confirmButton.get(), std::move(onConfirm));
  if (engine::SceneObject* shown = panel.get()) shown->SetActive(true);
}

void UIConfirmation::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("panel", panel);
  visitor.Field("messageText", messageText);
  visitor.Field("confirmButton", confirmButton);
}

}  // namespace kv
