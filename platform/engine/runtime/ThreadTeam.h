#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace engine {

// Helper threads kept for the team's life that share a run's items with the
// thread that starts it, each taking the next item not yet taken; asleep between
// runs. A helper that wakes late finds the items taken and sleeps again, so a
// run never waits for a helper that has not started on an item.
class ThreadTeam {
 public:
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
  // Takes and runs items of the run under way until none is left.
  void Share(unsigned member);
  void Help(unsigned member);

  // The run's items (high half) and the next to take (low half).
  std::atomic<std::uint64_t> items_ = 0;
  std::atomic<std::uint32_t> done_ = 0;
  std::atomic<std::uint32_t> wake_ = 0;  // one more for each run and for the end
  std::atomic<bool> stopping_ = false;
  Call call_ = nullptr;
  void* body_ = nullptr;
  std::vector<std::thread> threads_;
};

}  // namespace engine
