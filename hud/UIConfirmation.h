#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "hud/UISingleton.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

namespace kv {

// The shared question before an irreversible or costly action. It never closes
// itself: closing and cancelling are its buttons' own calls in the template.
class UIConfirmation : public engine::Component, public UISingleton<UIConfirmation> {
 public:
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<ui::Text> messageText;
  engine::Ref<ui::Button> confirmButton;

  // Shows the question; the confirm button then runs onConfirm alone.
  void Show(const std::string& message, std::function<void()> onConfirm);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override { Claim(*this); }
};

}  // namespace kv
