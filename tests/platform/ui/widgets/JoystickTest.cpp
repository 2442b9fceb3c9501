/*
 * Moves a joystick by touch and by mouse and compares its direction, handle and background with
 * the pointer's place. Touch and mouse state is set first and takes effect in the frame that
 * follows, so each step of a press gets a frame of its own.
 */
#include "../UiTestWorld.h"
#include "ui/widgets/EventTrigger.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Joystick.h"

namespace ui {
namespace {

using engine::Vector2;

// A touch area 400 x 400 around (200, 200) with a background of radius 50 and a
// handle in it.
class JoystickTest : public UiTestWorld {
 protected:
  JoystickTest() {
    RectTransform& area = AddRect("Joystick", canvas, {-200, -100}, {400, 400});
    Add<Image>(area);
    RectTransform& back = AddRect("Background", area, {0, 0}, {100, 100});
    RectTransform& knob = AddRect("Handle", back, {0, 0}, {40, 40});
    stick = &Add<Joystick>(area);
    stick->background = &back;
    stick->handle = &knob;
  }
  void Touch(Vector2 at, engine::TouchPhase phase) {
    // The list replaces all earlier touches. The finger's id is 3 throughout, which joins Began,
    // Moved and Ended into one press.
    input.SetTouches({{3, at, {}, phase}});
    Frame();
  }
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, ItsDirectionIsWhereTheFingerStandsInBackgroundRadiiAtMostOneLong) {
  // 25 to the right of the centre over a radius of 50 gives 0.5.
  Touch({225, 200}, engine::TouchPhase::Began);
  EXPECT_EQ(stick->Direction(), Vector2(0.5f, 0));
  EXPECT_EQ(stick->handle->anchoredPosition(), Vector2(25, 0));
  // 190 / 50 would be 3.8, so the direction is cut to length 1.
  Touch({200, 390}, engine::TouchPhase::Moved);
  EXPECT_EQ(stick->Direction(), Vector2(0, 1));
  Touch({200, 390}, engine::TouchPhase::Ended);
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
  EXPECT_EQ(stick->handle->anchoredPosition(), Vector2(0, 0));
}

TEST_F(JoystickTest, AFloatingStickShowsItsBackgroundWherePressedAndOnlyWhilePressed) {
  stick->joystickType = JoystickType::Floating;
  stick->hideBackgroundWhenReleased = true;
  // The two settings are plain fields, and the background is hidden only once a frame has run.
  Frame();
  EXPECT_FALSE(stick->background->sceneObject().activeSelf());
  MouseAt({300, 250});
  Press();
  Frame();
  EXPECT_TRUE(stick->background->sceneObject().activeSelf());
  EXPECT_EQ(stick->background->transform().position(), (engine::Vector3{300, 250, 0}));
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
  // The background was centred on the press at x 300, so (260 - 300) / 50 = -0.8.
  MouseAt({260, 250});
  Frame();
  EXPECT_EQ(stick->Direction(), Vector2(-0.8f, 0)) << "the mouse drives it too";
  Release();
  Frame();
  EXPECT_FALSE(stick->background->sceneObject().activeSelf());
}

TEST_F(JoystickTest, NotInteractableItTakesNoPressAndALostFingerOrACancelLetsGo) {
  stick->interactable = false;
  Touch({225, 200}, engine::TouchPhase::Began);
  EXPECT_FALSE(stick->pressed());
  // The refused touch is ended first, so the next Began is a new press.
  Touch({225, 200}, engine::TouchPhase::Ended);
  stick->interactable = true;
  Touch({225, 200}, engine::TouchPhase::Began);
  EXPECT_TRUE(stick->pressed());
  input.SetTouches({});
  Frame();
  EXPECT_FALSE(stick->pressed()) << "a finger gone without its end";
  Touch({225, 200}, engine::TouchPhase::Began);
  // The finger is still down here, and its later move must not bring the press back.
  stick->Cancel();
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
  Touch({240, 200}, engine::TouchPhase::Moved);
  EXPECT_EQ(stick->Direction(), Vector2(0, 0)) << "the cancelled press is over";
}

TEST_F(JoystickTest, AnEventTriggerRunsItsEntriesUntilTheyAreCleared) {
  auto& trigger = stick->sceneObject().AddComponent<EventTrigger>();
  int downs = 0;
  trigger.On(EventTriggerType::PointerDown).AddListener([&](PointerEventData* e) { downs += e->pointerId == 3; });
  Touch({225, 200}, engine::TouchPhase::Began);
  Touch({225, 200}, engine::TouchPhase::Ended);
  // Clearing also removes the listener that refers to the local downs. The touch after it would
  // otherwise make the count 2.
  trigger.triggers.clear();
  Touch({225, 200}, engine::TouchPhase::Began);
  EXPECT_EQ(downs, 1);
}

}  // namespace
}  // namespace ui
