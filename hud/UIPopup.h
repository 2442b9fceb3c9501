#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "hud/UISingleton.h"

namespace ui {
class Text;
}

namespace kv {

// The connection's error pop-up: a text that further errors extend while it is
// open; its close button (a call in the template) hides it.
class UIPopup : public engine::Component, public UISingleton<UIPopup> {
 public:
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<ui::Text> messageText;

  void Show(const std::string& message);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override { Claim(*this); }
};

}  // namespace kv
