/*
 * Opens the panel after a wait of kDelay seconds; asking again stops the routine started before,
 * so the full wait begins anew.
 */
#include "hud/UIRateApp.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"

namespace kv {

void UIRateApp::Show() {
  if (coroutine) StopRoutine(coroutine);
  coroutine = StartRoutine(ShowPopup());
}

engine::Routine UIRateApp::ShowPopup() {
  co_await engine::WaitForSeconds{kDelay};
  if (engine::SceneObject* shown = panel.get()) shown->SetActive(true);
}

void UIRateApp::Fields(engine::FieldVisitor& visitor) { visitor.Field("panel", panel); }

}  // namespace kv
