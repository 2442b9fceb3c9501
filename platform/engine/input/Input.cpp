/*
 * Turns the key, axis and pointer changes fed in during a frame into state the game reads, until
 * EndFrame drops what belongs to that frame alone.
 */
#include "engine/input/Input.h"

#include "engine/scene/World.h"

namespace engine {

Input& Input::Current() { return World::Current().input(); }

void Input::SetKey(KeyCode key, bool down) {
  if (down) {
    // Only a real change counts: a repeated press of a held key leaves GetKeyDown false in later
    // frames.
    if (held_.insert(key).second) wentDown_.insert(key);
  } else if (held_.erase(key) > 0) {
    wentUp_.insert(key);
  }
}

void Input::SetPointerOverUserInterface(int pointerId, bool over) {
  if (over) pointersOverUserInterface_.insert(pointerId);
  else pointersOverUserInterface_.erase(pointerId);
}

void Input::SetAxis(std::string name, float value) { axes_[std::move(name)] = value; }

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse ScrollWheel") return mouseScrollDelta_.y;
  auto found = axes_.find(std::string(name));
  return found == axes_.end() ? 0.0f : found->second;
}

void Input::EndFrame() {
  wentDown_.clear();
  wentUp_.clear();
  mouseScrollDelta_ = {};
  for (Touch& touch : touches_) touch.deltaPosition = {};
}

}  // namespace engine
