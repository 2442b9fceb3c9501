/*
 * Flips the panel between active and inactive, by a direct call or by the message "EnableDisable".
 * The message counts as handled even without a panel, and other names go to the base class.
 */
#include "hud/common/UISwitchButton.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"

namespace kv {

void UISwitchButton::EnableDisable() {
  if (engine::SceneObject* panel = m_Panel.get()) panel->SetActive(!panel->activeSelf());
}

bool UISwitchButton::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name != "EnableDisable") return Component::HandleMessage(name, arg);
  EnableDisable();
  return true;
}

void UISwitchButton::Fields(engine::FieldVisitor& visitor) { visitor.Field("m_Panel", m_Panel); }

}  // namespace kv
