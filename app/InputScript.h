#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

namespace engine {
class Input;
}

namespace kv {

// Timed input that drives a client run without a player at the keys, in seconds
// of the world's clock from the frame the local player stands in the world; one
// step a line:
//   <seconds> key <KeyName> down|up
//   <seconds> click <x> <y>        (screen pixels from the bottom-left corner)
//   <seconds> wait still           (holds the later steps until the player stands
//                                   still with the camera on it; their times
//                                   then count as late as the wait ended)
// Blank lines and lines that begin with '#' are skipped; steps come in time order.
class InputScript {
 public:
  // The script, or none with the problem and its line.
  static std::optional<InputScript> Parse(const std::string& text, std::string& problem);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& problem);

  // Before a frame: every step due by `seconds` since the run began. A click
  // holds the button for one frame. A due wait asks `still`. Returns what it
  // played ("key D down; click 320 180"), empty when nothing was due.
  std::string Feed(engine::Input& input, double seconds, const std::function<bool()>& still);
  bool finished() const { return next_ == steps_.size(); }

 private:
  enum class Kind { KeyDown, KeyUp, Click, WaitStill };
  struct Step {
    double at = 0;
    Kind kind = Kind::KeyDown;
    engine::KeyCode key = engine::KeyCode::None;
    engine::Vector3 position;
  };
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  double waited_ = 0;  // how much later than written the steps after the last wait come
  bool buttonHeld_ = false;
};

}  // namespace kv
