#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// The time a server spends in one frame on dear messages (a client taking every
// object's state, a player built and shown to everyone). Once a frame's
// admissions have taken their budget, a connection that asks waits in line: its
// messages stop before the dear one and go on at a later frame, first come first
// in, so a crowd arriving at once spreads over a few frames instead of stretching
// one. At least one goes in each frame, so the line always moves.
class AdmissionQueue {
 public:
  using Duration = std::chrono::nanoseconds;

  // Per frame; the largest value admits everyone at once.
  Duration budget = Duration::max();

  void BeginFrame();
  // True when the connection may go in now; false when it waits in line.
  bool Enter(int connectionId);
  // What the admission just let in took.
  void Spent(Duration time) { spent_ += time; }
  // The connection went: those behind it move up.
  void Forget(int connectionId);
  // The connections waiting, first in line first.
  std::span<const int> line() const { return line_; }
  std::size_t waiting() const { return line_.size(); }

 private:
  std::vector<int> line_;
  std::size_t admitted_ = 0;  // this frame
  Duration spent_{0};
};

}  // namespace engine
