/*
 * Supplies the world that the interface tests run in, and two components that make its effects
 * visible. A test adds rectangles under the canvas, sets the mouse or the touches, and then runs a
 * frame so that the systems can react. What the event system delivers comes back as text: a
 * recorder on an object appends to a vector owned by the test, which can then compare the whole
 * sequence, order included. The fixture's members are built from one another, so their order of
 * declaration matters.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/Message.h"
#include "engine/scene/World.h"
#include "ui/UiSystem.h"
#include "ui/events/EventHandlers.h"
#include "ui/events/EventSystem.h"
#include "ui/events/PointerEventData.h"
#include "ui/rect/Canvas.h"
#include "ui/rect/RectTransform.h"

namespace ui {

// A world with one screen canvas filling an 800 x 600 window at scale 1, a clock
// the test drives and a mouse it moves.
class UiTestWorld : public ::testing::Test {
 protected:
  UiTestWorld();

  // A child rectangle anchored and pivoted at its parent's centre unless changed.
  RectTransform& AddRect(const std::string& name, RectTransform& parent, engine::Vector2 position = {},
                         engine::Vector2 size = {100, 100});
  template <class T>
  T& Add(RectTransform& rect) {
    return rect.sceneObject().AddComponent<T>();
  }
  void Frame(double seconds = 1.0 / 60);
  void MouseAt(engine::Vector2 position);
  void Press(int button = 0);
  void Release(int button = 0);
  // Press and release at a point, a frame each.
  void Click(engine::Vector2 at, int button = 0);

  // Members are initialised from here downwards: the world takes the clock, the scope takes the
  // world, and the references after them are fetched from the world. Moving the clock or the world
  // below its users would hand them an object not yet constructed. Destruction runs the other way,
  // so the scope ends before the world and the world before the clock.
  engine::ManualClock clock;
  engine::World world{"ui", clock};
  engine::World::Scope scope{world};
  engine::Input& input = world.input();
  UiSystem& ui = world.Get<UiSystem>();
  EventSystem& events = world.Get<EventSystem>();
  // A reference with no initialiser here, so the constructor has to bind it.
  RectTransform& canvas;
};

// Counts the by-name message "Close" that a template's persistent call sends.
class ClosingWindow : public engine::Component {
 public:
  int closed = 0;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override {
    // Only the exact name "Close" is counted; for another name the base class's answer is returned
    // unchanged.
    if (name != "Close") return engine::Component::HandleMessage(name, arg);
    ++closed;
    return true;
  }
};

// Writes every pointer and selection event it takes as "name.event".
class EventRecorder : public engine::Component,
                      public PointerEnterHandler,
                      public PointerExitHandler,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler,
                      public BeginDragHandler,
                      public DragHandler,
                      public EndDragHandler,
                      public DropHandler,
                      public ScrollHandler,
                      public SelectHandler,
                      public DeselectHandler {
 public:
  explicit EventRecorder(std::vector<std::string>& log) : log_(log) {}
  void OnPointerEnter(PointerEventData&) override { Write("enter"); }
  void OnPointerExit(PointerEventData&) override { Write("exit"); }
  void OnPointerDown(PointerEventData& e) override { Write("down" + Button(e)); }
  void OnPointerUp(PointerEventData& e) override { Write("up" + Button(e)); }
  void OnPointerClick(PointerEventData& e) override { Write("click" + Button(e)); }
  void OnBeginDrag(PointerEventData&) override { Write("begin"); }
  void OnDrag(PointerEventData&) override { Write("drag"); }
  // Records what is under the pointer when the drag ends: a drag from A let go over B gives
  // "A.end:B", and over nothing "A.end:none".
  void OnEndDrag(PointerEventData& e) override { Write("end:" + (e.pointerCurrentRaycast ? e.pointerCurrentRaycast->name() : "none")); }
  void OnDrop(PointerEventData& e) override { Write("drop:" + (e.pointerDrag ? e.pointerDrag->name() : "none")); }
  void OnScroll(PointerEventData&) override { Write("scroll"); }
  void OnSelect(BaseEventData&) override { Write("select"); }
  void OnDeselect(BaseEventData&) override { Write("deselect"); }

 private:
  // The left button adds no suffix, so a plain "down" means left; right gives "down1" and any
  // other button "down2".
  static std::string Button(const PointerEventData& e) {
    return e.button == InputButton::Left ? "" : e.button == InputButton::Right ? "1" : "2";
  }
  void Write(const std::string& what) { log_.push_back(name() + "." + what); }
  // Borrowed, so the test's vector must still exist whenever an event is delivered.
  std::vector<std::string>& log_;
};

}  // namespace ui
