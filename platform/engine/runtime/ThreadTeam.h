#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace engine {

// Helper threads kept for the team's life that share a run's items with the
// thread that starts it, each taking the next item not yet taken; asleep between
// runs. A helper that wakes late finds the items taken and sleeps again, so a
// run never waits for a helper that has not started on an item; the last items
// are the caller's, which has them sooner than a helper just woken.
//
// A helper the system puts off in the middle of an item keeps the caller
// waiting for it, and one that gets no core in time only competes with the
// caller for one: on a busy machine that is the most of a run. After such a run
// the caller runs alone for a while, longer each time it happens again.
class ThreadTeam {
 public:
  // Items at the end of a run that only the caller takes.
  static constexpr std::uint32_t kLeftToCaller = 2;
  // A wait for the helpers longer than this (they do an item in tens of
  // microseconds) has the next runs go without them.
  static constexpr std::chrono::microseconds kStall{500};
  // Runs gone alone after a stall, the first time and at most.
  static constexpr std::uint32_t kFirstAlone = 16, kMostAlone = 1024;

  // Helpers for a caller that wants at most `wanted`, one core left to the
  // caller: none on a single core.
  static unsigned HelpersFor(unsigned wanted);

  explicit ThreadTeam(unsigned helpers);
  ~ThreadTeam();
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;

  unsigned helpers() const { return static_cast<unsigned>(threads_.size()); }
  // Members of a run: the caller (member 0) and the helpers (1 on).
  unsigned members() const { return helpers() + 1; }

  // body(item, member) for every item in [0, count), returning once every one
  // has returned; the members' bodies must not share what they write, nor throw.
  // One run at a time, from one thread.
  template <class Body>
  void Run(std::size_t count, Body& body) {
    Run(count, [](void* of, std::size_t item, unsigned member) { (*static_cast<Body*>(of))(item, member); }, &body);
  }

 private:
  using Call = void (*)(void*, std::size_t, unsigned);
  void Run(std::size_t count, Call call, void* body);
  // Takes and runs items of the run under way until none is left; how many it took.
  std::uint32_t Share(unsigned member);
  void Help(unsigned member);

  // The run's items (high half) and the next to take (low half).
  std::atomic<std::uint64_t> items_ = 0;
  std::atomic<std::uint32_t> done_ = 0;
  std::atomic<std::uint32_t> wake_ = 0;  // one more for each run and for the end
  std::atomic<bool> stopping_ = false;
  Call call_ = nullptr;
  void* body_ = nullptr;
  std::uint32_t alone_ = 0;              // runs still to go without the helpers
  std::uint32_t nextAlone_ = kFirstAlone;  // after the next stall
  std::vector<std::thread> threads_;
};

}  // namespace engine
