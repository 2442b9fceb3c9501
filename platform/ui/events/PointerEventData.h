#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace ui {

class EventSystem;

enum class InputButton : std::int32_t { Left, Right, Middle };

// What every UI event carries; a handler may mark it used.
class BaseEventData {
 public:
  explicit BaseEventData(EventSystem& system) : system_(system) {}
  virtual ~BaseEventData() = default;

  EventSystem& eventSystem() const { return system_; }
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  EventSystem& system_;
  bool used_ = false;
};

// One pointer (a mouse button or a finger) as the event system follows it. Screen
// positions are window pixels from the bottom-left corner, y up.
class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  int pointerId = 0;
  InputButton button = InputButton::Left;
  engine::Vector2 position;
  engine::Vector2 delta;          // since the previous event of this pointer
  engine::Vector2 pressPosition;
  engine::Vector2 scrollDelta;
  // What is under the pointer now, what it entered, what took its press (the
  // handler of the down or click), what the press landed on, and what it drags.
  engine::Ref<engine::SceneObject> pointerCurrentRaycast;
  engine::Ref<engine::SceneObject> pointerEnter;
  engine::Ref<engine::SceneObject> pointerPress;
  engine::Ref<engine::SceneObject> rawPointerPress;
  engine::Ref<engine::SceneObject> pointerDrag;
  engine::Ref<engine::SceneObject> lastPress;
  std::vector<engine::Ref<engine::SceneObject>> hovered;  // what it is inside of, the entered one and above
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

}  // namespace ui
