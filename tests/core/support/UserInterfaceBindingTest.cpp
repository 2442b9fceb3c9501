/*
 * Runs the Extensions and Utils helpers for the interface against a real canvas with one slot that
 * is both button and drag target. Input set on the world takes effect for the interface when Frame
 * advances the clock and steps the world, so the pointer test moves the mouse or changes the
 * button first, then runs a frame, then asks.
 */
#include <gtest/gtest.h>

#include "core/support/Extensions.h"
#include "core/support/Utils.h"
#include "engine/input/Input.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "ui/UiSystem.h"
#include "ui/events/EventHandlers.h"
#include "ui/rect/Canvas.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"

namespace kv {
namespace {

using engine::Vector2;

// Asks at the end of its drag whether the pointer is over the interface, as a slot
// dragged out onto the world does.
class DraggedSlot : public engine::Component, public ui::DragHandler, public ui::EndDragHandler {
 public:
  void OnDrag(ui::PointerEventData&) override {}
  void OnEndDrag(ui::PointerEventData&) override { overAtEnd = Utils::IsCursorOverUserInterface(); }
  // Starts as true so that the test's check for false can pass only if OnEndDrag has run.
  bool overAtEnd = true;
};

// A window 800 x 600 with a slot of 100 x 100 in its middle.
class UserInterfaceBindingTest : public ::testing::Test {
 protected:
  // The slot covers x 350 to 450 and y 250 to 350, so (400, 300) is its centre and (10, 10) lies
  // well outside.
  UserInterfaceBindingTest() {
    world.Get<ui::UiSystem>().screenSize({800, 600});
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<ui::RectTransform>();
    canvas.AddComponent<ui::Canvas>();
    engine::SceneObject& slot = world.CreateObject("Slot", &canvas.transform());
    slot.AddComponent<ui::RectTransform>();
    slot.AddComponent<ui::Image>();
    button = &slot.AddComponent<ui::Button>();
    dragged = &slot.AddComponent<DraggedSlot>();
  }
  void Frame() {
    clock.Advance(1.0 / 60);
    world.Step();
  }
  void Mouse(Vector2 at) { world.input().SetMousePosition({at.x, at.y, 0}); }

  // The order of these members matters: the world takes the clock and the scope takes the world,
  // and they are destroyed in reverse.
  engine::ManualClock clock;
  engine::World world{"ui", clock};
  engine::World::Scope scope{world};
  ui::Button* button = nullptr;
  DraggedSlot* dragged = nullptr;
};

TEST_F(UserInterfaceBindingTest, SetListenerLeavesOneCodeListenerAndTheTemplatesCalls) {
  engine::SceneObject& window = world.CreateObject("Window");
  // Stands for a call stored in a template, held as an object and a method name. SetListener must
  // leave it in place while replacing the listener set from code, and listenerCount does not
  // include it.
  button->onClick.persistentCalls.push_back({&window, "Close"});
  int first = 0, second = 0;
  Extensions::SetListener(button->onClick, [&] { ++first; });
  Extensions::SetListener(button->onClick, [&] { ++second; });
  button->onClick.Invoke();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
  EXPECT_EQ(button->onClick.persistentCalls.size(), 1u);
}

TEST_F(UserInterfaceBindingTest, TheCursorIsOverTheInterfaceWhereItsElementsAreAndWhileOneHoldsIt) {
  Mouse({400, 300});
  Frame();
  EXPECT_TRUE(Utils::IsCursorOverUserInterface());
  Mouse({10, 10});
  Frame();
  EXPECT_FALSE(Utils::IsCursorOverUserInterface());

  // The button goes down on the slot before the pointer moves away, so the drag belongs to the
  // slot even at (10, 10).
  Mouse({400, 300});
  world.input().SetKey(engine::KeyCode::Mouse0, true);
  Frame();
  Mouse({10, 10});
  Frame();
  EXPECT_TRUE(Utils::IsCursorOverUserInterface()) << "the slot dragged off still holds the pointer";
  // This frame ends the drag. The slot must already see the pointer as free inside OnEndDrag, not
  // just after the frame.
  world.input().SetKey(engine::KeyCode::Mouse0, false);
  Frame();
  EXPECT_FALSE(dragged->overAtEnd) << "let go over the world, the end of the drag sees the world";
  EXPECT_FALSE(Utils::IsCursorOverUserInterface());
}

}  // namespace
}  // namespace kv
