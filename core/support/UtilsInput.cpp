/*
 * Answers questions about the current input state: keys, scroll wheel, two-finger pinch and
 * whether a pointer is on the user interface. Nothing is kept between calls, so each result
 * reflects the input at the moment of asking. The nearest-transform search stands apart and works
 * only on its arguments.
 */
#include <algorithm>

#include "core/support/Utils.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "ui/events/EventSystem.h"

namespace kv {

using engine::Input;

// An empty list of keys gives false, here and in the two methods below.
bool Utils::AnyKeyDown(std::span<const engine::KeyCode> keys) {
  const Input& input = Input::Current();
  return std::any_of(keys.begin(), keys.end(), [&](engine::KeyCode key) { return input.GetKeyDown(key); });
}

bool Utils::AnyKeyUp(std::span<const engine::KeyCode> keys) {
  const Input& input = Input::Current();
  return std::any_of(keys.begin(), keys.end(), [&](engine::KeyCode key) { return input.GetKeyUp(key); });
}

bool Utils::AnyKeyPressed(std::span<const engine::KeyCode> keys) {
  const Input& input = Input::Current();
  return std::any_of(keys.begin(), keys.end(), [&](engine::KeyCode key) { return input.GetKey(key); });
}

int Utils::GetAxisRawScrollUniversal() {
  float scroll = Input::Current().GetAxisRaw("Mouse ScrollWheel");
  // Only the direction is kept: -0.3 gives -1 and 0.1 gives 1, however far the wheel turned.
  return scroll < 0 ? -1 : scroll > 0 ? 1 : 0;
}

float Utils::GetPinch() {
  const Input& input = Input::Current();
  if (input.touchCount() != 2) return 0;
  const engine::Touch& a = input.GetTouch(0);
  const engine::Touch& b = input.GetTouch(1);
  // Subtracting each finger's last movement gives its previous position. Fingers now at x 0 and 10
  // that were at 2 and 8 give 10 - 6 = 4: positive when spreading, negative when closing.
  engine::Vector2 aBefore = a.position - a.deltaPosition;
  engine::Vector2 bBefore = b.position - b.deltaPosition;
  return engine::Vector2::Distance(a.position, b.position) - engine::Vector2::Distance(aBefore, bBefore);
}

bool Utils::IsCursorOverUserInterface() {
  // The UI's event system tells the input which pointers are over it.
  const Input& input = Input::Current();
  if (input.IsPointerOverUserInterface(Input::kMousePointer)) return true;
  if (std::any_of(input.touches().begin(), input.touches().end(),
                  [&](const engine::Touch& touch) { return input.IsPointerOverUserInterface(touch.fingerId); }))
    return true;
  // An element that took a press holds the pointer until it is let go, wherever
  // the pointer went since (a slider dragged off its track).
  const ui::EventSystem* events = engine::World::Current().Find<ui::EventSystem>();
  // A world without an event system counts as no pointer held.
  return events && events->AnyPointerHeld();
}

engine::Transform* Utils::GetNearestTransform(std::span<engine::Transform* const> transforms, engine::Vector2 from) {
  engine::Transform* nearest = nullptr;
  float nearestDistance = 0;
  for (engine::Transform* candidate : transforms) {
    float distance = engine::Vector2::Distance(candidate->position(), from);
    // The first candidate is taken whatever its distance, so the initial 0 never competes. The
    // strict comparison keeps the earlier of two equally near, and an empty list returns null.
    if (!nearest || distance < nearestDistance) {
      nearest = candidate;
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace kv
