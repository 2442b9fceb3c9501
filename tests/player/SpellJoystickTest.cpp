/*
 * Drives a spell joystick with simulated mouse input and checks what one drag leaves behind: the
 * release flag, the background's visibility and the direction. The fixture builds the stick, and
 * the single test runs its cases through Drag.
 */
#include "player/effects/SpellJoystick.h"

#include "tests/platform/ui/UiTestWorld.h"
#include "ui/widgets/Image.h"

namespace kv {
namespace {

using engine::Vector2;

// A stick over (200, 200) with a background of radius 50.
class SpellJoystickTest : public ui::UiTestWorld {
 protected:
  SpellJoystickTest() {
    ui::RectTransform& area = AddRect("Spell", canvas, {-200, -100}, {400, 400});
    Add<ui::Image>(area);
    ui::RectTransform& back = AddRect("Background", area, {0, 0}, {100, 100});
    stick = &Add<SpellJoystick>(area);
    stick->background = &back;
    stick->handle = &AddRect("Handle", back, {0, 0}, {40, 40});
    Frame();
  }
  bool BackgroundShown() const { return stick->background->sceneObject().activeSelf(); }
  void Drag(bool cancel) {
    // The drag goes 40 to the right of the centre, inside the radius of 50. A cancel comes before
    // the button is let go, so the release reaches a stick that is already cancelled.
    MouseAt({200, 200});
    Press();
    Frame();
    MouseAt({240, 200});
    Frame();
    if (cancel) stick->Cancel();
    Release();
    Frame();
  }
  SpellJoystick* stick = nullptr;
};

TEST_F(SpellJoystickTest, ALetGoCastsACancelledDragDoesNotAndAStickNotInteractableTakesNothing) {
  EXPECT_FALSE(BackgroundShown()) << "hidden from the start";
  const struct {
    const char* what;
    bool interactable, cancel, released;
  } cases[] = {
      {"let go", true, false, true},
      {"cancelled", true, true, false},
      {"not interactable", false, false, false},
  };
  for (const auto& c : cases) {
    // The cases share one stick: without this reset, the true left by "let go" would fail
    // "cancelled".
    stick->releaseJoystick = false;
    stick->interactable = c.interactable;
    Drag(c.cancel);
    EXPECT_EQ(stick->releaseJoystick, c.released) << c.what;
    EXPECT_FALSE(BackgroundShown()) << c.what;
    EXPECT_EQ(stick->Direction(), Vector2(0, 0)) << c.what;
  }
}

}  // namespace
}  // namespace kv
