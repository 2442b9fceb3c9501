#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Object.h"
#include "ui/FaultNotice.h"
#include "ui/events/PointerEventData.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace ui {

class Selectable;
class UiSystem;

// The pointers, keys and selection of one world's UI. Once a frame (at the start,
// through the UiSystem) it reads the engine's input: the mouse (buttons 0 to 2,
// position, wheel) and the touches, hit-tests the canvases and sends the pointer
// events: enter and exit (up the tree from the element hit), down, up and click
// (a press and release on the same handler), begin drag, drag, drop and end drag
// (the drop reaches the element under the pointer before the end of the drag
// reaches the source), and scroll. Only one drag runs at a time: another pointer
// that would start one does not. A press that lands away from the selected element
// deselects it.
//
// Positions are window pixels from the bottom-left corner, y up: the window feeds
// the engine's input that way. Typed text and key presses (with their repeats) for
// text fields come from the window through AddTextInput and AddKeyPress before the
// world steps; they are for the frame that follows and then dropped. It also tells
// the engine's input which pointers are over the UI.
class EventSystem {
 public:
  explicit EventSystem(engine::World& world);
  // The current world's.
  static EventSystem& Current();

  engine::World& world() const { return world_; }
  // How far a pressed pointer moves before a drag starts (window pixels).
  float pixelDragThreshold = 10;
  // Two presses closer than this make a double click.
  float doubleClickTime = 0.3f;

  // The selected element, or none. Selecting sends deselect to the one before and
  // select to the new one; selecting from inside either is refused.
  engine::SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(engine::SceneObject* object);

  // Every enabled selectable of the world.
  const std::vector<Selectable*>& selectables() const { return selectables_; }
  void AddSelectable(Selectable& selectable);
  void RemoveSelectable(Selectable& selectable);
  // A text field has the keyboard: keyboard shortcuts should keep quiet.
  bool IsTextInputFocused() const;

  // Whether a UI element was under the pointer (the mouse, engine::Input::kMousePointer,
  // or a finger) at its last event.
  bool IsPointerOverGameObject(int pointerId = engine::Input::kMousePointer) const;
  // Some UI element took a pointer's press (or drags with it) and has not been let
  // go: the pointer is busy with the UI wherever it is now.
  bool AnyPointerHeld() const;
  // The pointer's state, or none when it is not known (a finger not down).
  const PointerEventData* FindPointer(int pointerId) const;

  // A key pressed (text empty) or text typed (key None), in the order they came.
  struct KeyboardInput {
    engine::KeyCode key = engine::KeyCode::None;
    std::string text;
  };
  void AddTextInput(std::string_view utf8);
  void AddKeyPress(engine::KeyCode key);
  // This frame's keyboard, for the selected element.
  const std::vector<KeyboardInput>& keyboard() const { return keyboard_; }

  void Process();

 private:
  PointerEventData& Pointer(int id, InputButton button);
  void ProcessMouse();
  void ProcessTouches();
  void Raycast(PointerEventData& data);
  void ProcessPress(PointerEventData& data, bool pressed, bool released);
  void ProcessDrag(PointerEventData& data);
  void EndPress(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, engine::SceneObject* target);
  void DeselectIfSelectionChanged(engine::SceneObject* over);
  void SendUpdateSelected(bool& used);
  void SendSubmit();
  void TellInput(const PointerEventData& data);

  engine::World& world_;
  UiSystem& ui_;
  engine::Ref<engine::SceneObject> selected_;
  bool selecting_ = false;
  std::vector<Selectable*> selectables_;
  std::map<int, std::unique_ptr<PointerEventData>> pointers_;
  std::vector<int> fingers_;  // the touches of the last frame
  int dragPointer_ = 0;
  bool dragging_ = false;
  std::vector<KeyboardInput> keyboard_;
  FaultNotice badPointer_;
};

}  // namespace ui
