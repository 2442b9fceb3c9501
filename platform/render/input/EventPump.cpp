/*
 * Turns SDL's events into the engine's input state, once per frame. Pump first drops what belonged
 * to the last frame, then feeds each waiting event, and finally settles the values that depend on
 * all of them: the axes and the touch list. Touches live on in touches_ between frames, while
 * typed text, key presses and raw events last for one frame.
 */
#include "render/input/EventPump.h"

#include <algorithm>
#include <set>

#include "render/window/Screen.h"

namespace engine {
namespace {

// A run of consecutive SDL codes that maps onto equally consecutive engine codes by its distance
// from the first: SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2. Both enumerations must keep
// the same order within a run.
struct Range {
  SDL_Keycode first, last;
  KeyCode to;
};
// SDL's codes for letters, digits and the ASCII keys are the engine's own.
constexpr Range kRanges[] = {
    {SDLK_a, SDLK_z, KeyCode::A},           {SDLK_0, SDLK_9, KeyCode::Alpha0},
    {SDLK_KP_1, SDLK_KP_9, KeyCode::Keypad1}, {SDLK_F1, SDLK_F12, KeyCode::F1},
};
// Keys outside the runs. Keypad 0 is here because SDL numbers it after keypad 9, not before keypad
// 1.
constexpr std::pair<SDL_Keycode, KeyCode> kSingles[] = {
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},         {SDLK_RETURN, KeyCode::Return},
    {SDLK_ESCAPE, KeyCode::Escape},       {SDLK_SPACE, KeyCode::Space},     {SDLK_DELETE, KeyCode::Delete},
    {SDLK_KP_0, KeyCode::Keypad0},        {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},      {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},       {SDLK_HOME, KeyCode::Home},       {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},       {SDLK_PAGEDOWN, KeyCode::PageDown}, {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},    {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},       {SDLK_LALT, KeyCode::LeftAlt},
};

// SDL measures y down from the top and the engine up from the bottom: in a window 720 high, y 100
// becomes 620.
Vector3 PointerPosition(int x, int y) {
  return {static_cast<float>(x), static_cast<float>(Screen::height() - y), 0};
}

}  // namespace

// Keys in neither table give nullopt, and Feed then leaves the input state alone.
std::optional<KeyCode> EventPump::KeyCodeOf(SDL_Keycode key) {
  for (const Range& range : kRanges)
    if (key >= range.first && key <= range.last) return static_cast<KeyCode>(static_cast<int>(range.to) + (key - range.first));
  for (const auto& [sdl, code] : kSingles)
    if (sdl == key) return code;
  return std::nullopt;
}

// Must run before the frame's first event, or it would wipe what that event reported.
void EventPump::BeginFrame() {
  typed_.clear();
  keyPresses_.clear();
  events_.clear();
  // A finished touch is reported for one frame; one that did not move since is stationary.
  std::erase_if(touches_, [](const auto& entry) {
    return entry.second.phase == TouchPhase::Ended || entry.second.phase == TouchPhase::Canceled;
  });
  for (auto& [finger, touch] : touches_) {
    touch.phase = TouchPhase::Stationary;
    // Feed adds up every movement of the frame, so the sum has to start at zero.
    touch.deltaPosition = {};
  }
}

bool EventPump::Pump(Input& input) {
  BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Feed(event, input);
  Settle(input);
  // The request is not reset by BeginFrame, so once closing is asked for, later calls return false
  // as well.
  return !closeRequested_;
}

// Gives a known finger its index back and a new one the lowest free index: with 0 and 2 in use,
// the next finger gets 1. Ended touches hold their index until BeginFrame removes them.
int EventPump::FingerIndex(SDL_FingerID finger) {
  if (auto found = touches_.find(finger); found != touches_.end()) return found->second.fingerId;
  std::set<int> used;
  for (const auto& [other, touch] : touches_) used.insert(touch.fingerId);
  int index = 0;
  while (used.contains(index)) ++index;
  return index;
}

void EventPump::Feed(const SDL_Event& event, Input& input) {
  // Kept before any sorting by type, so events that the switch ignores are in the list too.
  events_.push_back(event);
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (auto code = KeyCodeOf(event.key.keysym.sym)) {
        input.SetKey(*code, event.type == SDL_KEYDOWN);
        // SDL repeats the key-down event while a key is held, so one key can be listed several
        // times in a frame.
        if (event.type == SDL_KEYDOWN) keyPresses_.push_back(*code);
      }
      break;
    case SDL_TEXTINPUT:
      // One frame can bring several text events; they are joined in order of arrival.
      typed_ += event.text.text;
      break;
    case SDL_MOUSEMOTION:
      input.SetMousePosition(PointerPosition(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL counts left, middle, right; the engine left 0, right 1, middle 2.
      int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1
                   : event.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      // The position is set before the button, so that a press is seen where it happened.
      input.SetMousePosition(PointerPosition(event.button.x, event.button.y));
      // Other buttons have no engine code here and only move the pointer.
      if (button >= 0)
        input.SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      input.AddMouseScroll({event.wheel.preciseX, event.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as shares of the window from its top-left corner: a y of 0.25
      // in a window 800 high becomes 600 from the bottom.
      Vector2 at{event.tfinger.x * static_cast<float>(Screen::width()),
                 (1 - event.tfinger.y) * static_cast<float>(Screen::height())};
      if (!at.IsFinite()) break;
      bool known = touches_.contains(event.tfinger.fingerId);
      if (!known && event.type != SDL_FINGERDOWN) break;  // a finger never seen going down
      // The index has to be worked out before the entry exists, as FingerIndex would otherwise
      // find the new entry and return its unset index.
      if (!known) touches_[event.tfinger.fingerId] = {FingerIndex(event.tfinger.fingerId), at, {}, TouchPhase::Began};
      Touch& touch = touches_[event.tfinger.fingerId];
      // Adds to the frame's movement; for a new touch the stored position is already this one, so
      // the sum stays zero.
      touch.deltaPosition += at - touch.position;
      touch.position = at;
      // A touch that began this frame stays Began even if it moves, so that its start is not lost.
      if (event.type == SDL_FINGERUP) touch.phase = TouchPhase::Ended;
      else if (event.type == SDL_FINGERMOTION && touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
      break;
    }
    default:
      break;
  }
}

void EventPump::Settle(Input& input) {
  auto axis = [&input](KeyCode minus, KeyCode minusArrow, KeyCode plus, KeyCode plusArrow) {
    // Opposite keys cancel out: D alone gives 1, A and D together 0. A letter and its arrow held
    // together still count once.
    return static_cast<float>((input.GetKey(plus) || input.GetKey(plusArrow)) - (input.GetKey(minus) || input.GetKey(minusArrow)));
  };
  input.SetAxis("Horizontal", axis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow));
  input.SetAxis("Vertical", axis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow));
  std::vector<Touch> touches;
  for (const auto& [finger, touch] : touches_) touches.push_back(touch);
  // The map is keyed by SDL's finger ids, so the list is put in order of the engine's indices.
  std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
  input.SetTouches(std::move(touches));
}

}  // namespace engine
