#pragma once

namespace engine {
class World;
}

namespace kv {

// What the day and night clock of the HUD shows, as the server last said: night
// or day, and the network times of the next and the last change.
struct UIDayState {
  explicit UIDayState(engine::World&) {}
  bool night = false;
  double timeToNext = 0;
  double timeLast = 0;

  void SetDay(bool nightMode, double next, double last) {
    night = nightMode;
    timeToNext = next;
    timeLast = last;
  }
};

}  // namespace kv
