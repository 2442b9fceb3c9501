/*
 * Feeds made-up SDL events to the event pump and checks what Input and the pump then report.
 * Downs, ups and typed text last for one frame, while held keys and touches carry over, so the
 * frames within a test build on each other and their order matters. The screen is set to 200 by
 * 100, from which the expected mouse and touch positions follow.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/Input.h"
#include "render/input/EventPump.h"
#include "render/window/Screen.h"

namespace engine::test {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode code) {
  // Zeroed, so that the repeat field reads as a first press unless a test sets it.
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = code;
  return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  // SDL gives finger positions as fractions of the window: (0.5, 0.5) becomes (100, 50) here.
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// A frame of events: what the pump does with SDL's queue, fed by hand.
class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Resize(200, 100); }
  // The screen size is static and outlives the test, so a usual size is put back for whatever runs
  // next.
  void TearDown() override { Screen::Resize(1280, 720); }
  void Frame(std::initializer_list<SDL_Event> events) {
    // The last frame is ended here and not after Settle, so that a test can still read this
    // frame's downs and ups once Frame returns.
    input_.EndFrame();
    pump_.BeginFrame();
    for (const SDL_Event& event : events) pump_.Feed(event, input_);
    pump_.Settle(input_);
  }
  Input input_;
  EventPump pump_;
};

TEST_F(EventPumpTest, KeysGoDownAreHeldAndComeUpByTheEnginesNames) {
  struct Case {
    SDL_Keycode sdl;
    const char* name;
  };
  // Both keypad keys matter: SDL numbers the keypad from 1 to 9 and puts 0 after them, so one
  // offset from 0 would not fit.
  for (Case c : {Case{SDLK_1, "Alpha1"}, Case{SDLK_q, "Q"}, Case{SDLK_KP_0, "Keypad0"}, Case{SDLK_KP_7, "Keypad7"},
                 Case{SDLK_F5, "F5"}, Case{SDLK_ESCAPE, "Escape"}, Case{SDLK_LSHIFT, "LeftShift"}, Case{SDLK_UP, "UpArrow"}}) {
    auto code = EventPump::KeyCodeOf(c.sdl);
    ASSERT_TRUE(code) << c.name;
    EXPECT_EQ(KeyCodeName(*code), c.name);
  }
  EXPECT_FALSE(EventPump::KeyCodeOf(SDLK_CAPSLOCK)) << "a key the engine has no code for";

  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  repeat.key.repeat = 1;
  Frame({Key(SDL_KEYDOWN, SDLK_w), Key(SDL_KEYDOWN, SDLK_BACKSPACE), repeat});
  EXPECT_TRUE(input_.GetKeyDown(KeyCode::W));
  EXPECT_EQ(pump_.keyPresses(), (std::vector<KeyCode>{KeyCode::W, KeyCode::Backspace, KeyCode::Backspace}))
      << "text fields see the repeats";
  EXPECT_FLOAT_EQ(input_.GetAxis("Vertical"), 1);
  Frame({});
  EXPECT_FALSE(input_.GetKeyDown(KeyCode::W));
  EXPECT_TRUE(input_.GetKey(KeyCode::W)) << "held without repeats";
  Frame({Key(SDL_KEYUP, SDLK_w), Key(SDL_KEYDOWN, SDLK_LEFT)});
  EXPECT_TRUE(input_.GetKeyUp(KeyCode::W));
  // The axis drops to zero in the very frame the key comes up, with no easing out.
  EXPECT_FLOAT_EQ(input_.GetAxis("Vertical"), 0);
  EXPECT_FLOAT_EQ(input_.GetAxis("Horizontal"), -1);
}

TEST_F(EventPumpTest, TheMouseIsReadFromTheBottomLeft) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_RIGHT;
  down.button.x = 30;
  down.button.y = 10;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -2;
  Frame({down, wheel});
  EXPECT_TRUE(input_.GetMouseButtonDown(1)) << "SDL's right button is the engine's 1";
  // SDL counts y from the top, so 10 on a screen 100 high becomes 100 - 10 = 90.
  EXPECT_EQ(input_.mousePosition(), (Vector3{30, 90, 0}));
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse ScrollWheel"), -2);
  SDL_Event middle = down;
  middle.button.button = SDL_BUTTON_MIDDLE;
  Frame({middle});
  EXPECT_TRUE(input_.GetMouseButtonDown(2));
}

TEST_F(EventPumpTest, TouchesGoThroughTheirPhases) {
  // SDL's finger ids can be any numbers; the engine hands out its own from 0 in the order the
  // fingers go down, so 77 becomes 0 and 12 becomes 1.
  Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f)});
  ASSERT_EQ(input_.touchCount(), 2);
  EXPECT_EQ(input_.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input_.GetTouch(0).position, (Vector2{100, 50}));
  EXPECT_EQ(input_.GetTouch(1).fingerId, 1);
  Frame({Finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f)});
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Moved);
  // 0.1 of the width of 200 is 20 pixels. The other finger sent no event in this frame and so
  // counts as stationary.
  EXPECT_EQ(input_.GetTouch(0).deltaPosition, (Vector2{20, 0}));
  EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Stationary);
  Frame({Finger(SDL_FINGERUP, 77, 0.6f, 0.5f), Finger(SDL_FINGERMOTION, 5, 0.2f, 0.2f)});
  ASSERT_EQ(input_.touchCount(), 2) << "a finger never seen going down is ignored";
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
  // Finger 77 is gone and 12 is still down, so the new finger makes two again and takes the lowest
  // free number.
  Frame({Finger(SDL_FINGERDOWN, 99, 0.3f, 0.3f)});
  ASSERT_EQ(input_.touchCount(), 2) << "the ended touch is gone after its frame";
  EXPECT_EQ(input_.GetTouch(0).fingerId, 0) << "its number is free again";
  Frame({Finger(SDL_FINGERDOWN, 3, NAN, 0.3f)});
  EXPECT_EQ(input_.touchCount(), 2) << "a touch at no place is refused";
}

TEST_F(EventPumpTest, TextAndTheCloseRequestArePassedOn) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // UTF-8 with letters of two bytes each, which must come through byte for byte.
  std::strcpy(text.text.text, "\xC3\xA9t\xC3\xA9");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Frame({text});
  EXPECT_EQ(pump_.typed(), "\xC3\xA9t\xC3\xA9");
  EXPECT_FALSE(pump_.closeRequested());
  Frame({quit});
  EXPECT_TRUE(pump_.typed().empty());
  EXPECT_TRUE(pump_.closeRequested());
}

}  // namespace
}  // namespace engine::test
