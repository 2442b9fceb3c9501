/*
 * Compares the panel's state with the presence of a local player on each update and calls
 * SetActive only when they differ; without a panel it does nothing.
 */
#include "hud/common/UIDisablePanel.h"

#include "connection/NetworkManagerMMO.h"
#include "engine/assets/Fields.h"

namespace kv {

void UIDisablePanel::Update() {
  engine::SceneObject* panel = Panel.get();
  if (!panel) return;
  const bool wanted = NetworkManagerMMO::LocalPlayer(world()) != nullptr;
  if (panel->activeSelf() != wanted) panel->SetActive(wanted);
}

void UIDisablePanel::Fields(engine::FieldVisitor& visitor) { visitor.Field("Panel", Panel); }

}  // namespace kv
