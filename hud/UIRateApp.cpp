#include "hud/UIRateApp.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"

namespace kv {

void UIRateApp::Show() {
  CancelInvoke("Open");
  Invoke("Open", kDelaySeconds, [this] {
    if (panel) panel->SetActive(true);
  });
}

void UIRateApp::Fields(engine::FieldVisitor& visitor) { visitor.Field("panel", panel); }

}  // namespace kv
