/*
 * Turns a held pointer into a direction vector and moves the handle to match. A press records the
 * pointer's id, and from then on Update looks that pointer up in the EventSystem and passes its
 * position to Follow, which is where the direction is computed. Pointer up, a vanished pointer and
 * disabling all end in Release, which zeroes the direction.
 */
#include "ui/widgets/Joystick.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/scene/World.h"
#include "ui/events/EventSystem.h"
#include "ui/events/PointerEventData.h"

namespace ui {

void Joystick::ShowBackground(bool shown) {
  if (RectTransform* back = background.get()) back->sceneObject().SetActive(shown);
}

void Joystick::Start() {
  if (hideBackgroundWhenReleased) ShowBackground(false);
}

void Joystick::OnPointerDown(PointerEventData& event) {
  // While one pointer holds the stick, a second press is ignored and cannot take over.
  if (!interactable || pressed_ || !isActiveAndEnabled()) return;
  pressed_ = true;
  pointerId_ = event.pointerId;
  if (hideBackgroundWhenReleased) ShowBackground(true);
  if (RectTransform* back = background.get(); back && joystickType == JoystickType::Floating) {
    engine::Vector3 at = back->transform().position();
    back->transform().position({event.position.x, event.position.y, at.z});
  }
  Follow(event.position);
}

void Joystick::OnPointerUp(PointerEventData& event) {
  // Another finger lifting leaves the stick held.
  if (pressed_ && event.pointerId == pointerId_) Release();
}

void Joystick::Release() {
  if (!pressed_) return;
  pressed_ = false;
  input_ = {};
  if (RectTransform* knob = handle.get()) knob->anchoredPosition({0, 0});
  if (hideBackgroundWhenReleased) ShowBackground(false);
}

void Joystick::Update() {
  if (!pressed_) return;
  const PointerEventData* pointer = world().Get<EventSystem>().FindPointer(pointerId_);
  if (!pointer) {
    Release();  // its finger is gone
    return;
  }
  Follow(pointer->position);
}

void Joystick::Follow(engine::Vector2 screen) {
  RectTransform* back = background.get();
  if (!back || !screen.IsFinite()) return;
  auto corners = back->GetWorldCorners();
  engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  engine::Vector2 radius{(corners[2].x - corners[0].x) / 2, (corners[2].y - corners[0].y) / 2};
  // Written as negations so that NaN is refused along with zero, before the divisions below.
  if (!(radius.x > 0) || !(radius.y > 0)) return;
  engine::Vector2 input{(screen.x - centre.x) / radius.x, (screen.y - centre.y) / radius.y};
  // The unused axis is cleared before measuring, so straying along it neither shortens the other
  // axis nor lifts it out of the dead zone.
  if (axisOptions == AxisOptions::Horizontal) input.y = 0;
  if (axisOptions == AxisOptions::Vertical) input.x = 0;
  float length = input.magnitude();
  if (length > 1) input = input / length;
  if (length < deadZone) input = {};
  input_ = input;
  if (RectTransform* knob = handle.get()) {
    // Local size, not world corners: a 200-wide background with input 0.5 and handleRange 1 puts
    // the handle at 50.
    engine::Vector2 half = back->size() * 0.5f;
    knob->anchoredPosition({input.x * half.x * handleRange, input.y * half.y * handleRange});
  }
}

void Joystick::OnDisable() {
  UiBehaviour::OnDisable();
  Release();
}

void Joystick::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("joystickType", joystickType);
  visitor.Field("axisOptions", axisOptions);
  visitor.Field("handleRange", handleRange);
  visitor.Field("deadZone", deadZone);
  visitor.Field("interactable", interactable);
  visitor.Field("hideBackgroundWhenReleased", hideBackgroundWhenReleased);
  visitor.Field("background", background);
  visitor.Field("handle", handle);
}

}  // namespace ui
