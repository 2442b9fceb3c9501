#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Turns SDL's events into the engine's input state, once a frame before the
// world steps: keys and mouse buttons held, down and up, the pointer (in pixels
// from the bottom-left corner, as the game reads it), the wheel, the arrow and
// WASD axes, the text typed, and touches with their phases.
class EventPump {
 public:
  // Reads every waiting event into the input. False once the window was asked to close.
  bool Pump(Input& input);
  // A frame by hand, for tests and for callers with events of their own: begin
  // it, feed its events, settle the axes and the touches.
  void BeginFrame();
  void Feed(const SDL_Event& event, Input& input);
  void Settle(Input& input);

  // The text typed this frame (UTF-8), the keys pressed with their repeats, and
  // the events of this frame, for the UI.
  const std::string& typed() const { return typed_; }
  const std::vector<KeyCode>& keyPresses() const { return keyPresses_; }
  const std::vector<SDL_Event>& events() const { return events_; }
  bool closeRequested() const { return closeRequested_; }

  static std::optional<KeyCode> KeyCodeOf(SDL_Keycode key);

 private:
  int FingerIndex(SDL_FingerID finger);

  std::string typed_;
  std::vector<KeyCode> keyPresses_;
  std::vector<SDL_Event> events_;
  bool closeRequested_ = false;
  std::map<SDL_FingerID, Touch> touches_;
};

}  // namespace engine
