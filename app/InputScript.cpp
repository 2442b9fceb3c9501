/*
 * Reads a script of timed input steps and plays it into the engine's input state. Parse turns the
 * text into steps ordered by time, and Load hands it a file's contents. Feed is called once a
 * frame with the seconds since the script began and plays the steps that are due. next_ is the
 * first step not yet played, and waited_ is the delay by which waits have pushed back the steps
 * after them.
 */
#include "app/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/core.h>

#include "engine/input/Input.h"

namespace kv {

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& problem) {
  InputScript script;
  std::istringstream lines(text);
  lines.imbue(std::locale::classic());
  std::string line;
  int number = 0;
  double last = 0;
  while (std::getline(lines, line)) {
    // Blank lines and # lines are counted before they are skipped, so the number in a problem is
    // the line's place in the file.
    ++number;
    std::string first;
    if (!(std::istringstream(line) >> first) || first[0] == '#') continue;
    std::istringstream words(line);
    words.imbue(std::locale::classic());
    std::string kind;
    Step step;
    if (!(words >> step.at >> kind)) {
      problem = "a step begins with its time and its kind";
      break;
    }
    if (kind == "key") {
      std::string name, change;
      words >> name >> change;
      const auto key = engine::KeyCodeFromName(name);
      if (!key || (change != "down" && change != "up")) {
        problem = "a key step names a key and down or up";
        break;
      }
      step.key = *key;
      step.kind = change == "down" ? Kind::KeyDown : Kind::KeyUp;
    } else if (kind == "click") {
      float x = 0, y = 0;
      if (!(words >> x >> y) || !std::isfinite(x) || !std::isfinite(y)) {
        problem = "a click step gives x and y";
        break;
      }
      step.kind = Kind::Click;
      step.position = {x, y, 0};
    } else if (kind == "wait") {
      std::string what;
      if (!(words >> what) || what != "still") {
        problem = "a wait step waits for \"still\"";
        break;
      }
      step.kind = Kind::WaitStill;
    } else {
      problem = "unknown step \"" + kind + "\"";
      break;
    }
    // last starts at 0, so a negative time is refused, while steps may share a time.
    if (!std::isfinite(step.at) || step.at < last) {
      problem = "steps come in time order";
      break;
    }
    last = step.at;
    script.steps_.push_back(step);
  }
  // The text of problem is also the sign of failure, so the caller must pass it in empty.
  if (!problem.empty()) {
    problem = "line " + std::to_string(number) + ": " + problem;
    return std::nullopt;
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& problem) {
  std::ifstream in(file);
  if (!in) {
    problem = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), problem);
}

std::string InputScript::Feed(engine::Input& input, double seconds, const std::function<bool()>& still) {
  // Ends the click of an earlier call, so the button stays down from one frame to the next.
  if (buttonHeld_) {
    input.SetKey(engine::KeyCode::Mouse0, false);
    buttonHeld_ = false;
  }
  std::string played;
  while (next_ < steps_.size() && steps_[next_].at + waited_ <= seconds) {
    const Step& step = steps_[next_];
    // Leaves next_ where it is: the wait is asked again in the next frame and holds back the steps
    // behind it.
    if (step.kind == Kind::WaitStill && !still()) break;
    ++next_;
    if (!played.empty()) played += "; ";
    if (step.kind == Kind::WaitStill) {
      // Set, not added, since the difference already contains earlier waits. A wait at 2 that is
      // met at 3.5 gives 1.5, and a step at 4 is then due at 5.5.
      waited_ = seconds - step.at;
      played += "wait still";
      continue;
    }
    if (step.kind == Kind::Click) {
      input.SetMousePosition(step.position);
      input.SetKey(engine::KeyCode::Mouse0, true);
      buttonHeld_ = true;
      played += fmt::format("click {} {}", step.position.x, step.position.y);
      // One click a frame, so each is seen going down.
      break;
    }
    input.SetKey(step.key, step.kind == Kind::KeyDown);
    played += fmt::format("key {} {}", engine::KeyCodeName(step.key), step.kind == Kind::KeyDown ? "down" : "up");
  }
  return played;
}

}  // namespace kv
