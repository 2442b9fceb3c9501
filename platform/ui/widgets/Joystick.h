#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/assets/EnumNames.h"
#include "ui/UiBehaviour.h"
#include "ui/events/EventHandlers.h"

namespace ui {

enum class JoystickType : std::int32_t { Fixed, Floating };
enum class AxisOptions : std::int32_t { Both, Horizontal, Vertical };

// An on-screen stick: pressed (by a finger or the mouse) it follows that pointer
// until it is let go, and its direction is where the pointer stands from the
// background's centre, in background radii (at most 1 long; nothing inside the dead
// zone). The handle shows it. A floating stick puts its background where it was
// pressed; a fixed one stays. A stick that is not interactable takes no press.
// Derived sticks extend the pointer steps and call these.
class Joystick : public UiBehaviour, public PointerDownHandler, public PointerUpHandler {
 public:
  JoystickType joystickType = JoystickType::Fixed;
  AxisOptions axisOptions = AxisOptions::Both;
  float handleRange = 1;
  float deadZone = 0;
  bool interactable = true;
  bool hideBackgroundWhenReleased = false;
  engine::Ref<RectTransform> background;
  engine::Ref<RectTransform> handle;

  engine::Vector2 Direction() const { return input_; }
  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  bool pressed() const { return pressed_; }
  // Lets go now, as if the pointer were lifted: the handle returns to the centre and
  // the pointer's later release is not its concern.
  void Release();
  virtual void Cancel() { Release(); }

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void ShowBackground(bool shown);

 private:
  void Follow(engine::Vector2 screen);

  bool pressed_ = false;
  int pointerId_ = 0;
  engine::Vector2 input_;
};

inline constexpr std::array<std::string_view, 2> kJoystickTypeNames{"Fixed", "Floating"};
inline constexpr std::array<std::string_view, 3> kAxisOptionsNames{"Both", "Horizontal", "Vertical"};

}  // namespace ui

template <>
struct engine::EnumText<ui::JoystickType> : engine::EnumNames<ui::JoystickType, ui::kJoystickTypeNames> {};
template <>
struct engine::EnumText<ui::AxisOptions> : engine::EnumNames<ui::AxisOptions, ui::kAxisOptionsNames> {};
