#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Component;
class World;

// The routines and delayed or repeating invocations of one world's components.
// Both are resumed once a frame, after the per-frame step.
class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine at once up to its first wait.
  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;

  void Invoke(Component& owner, std::string name, double delay, double repeatRate, std::function<void()> call);
  void CancelInvoke(const Component& owner, std::string_view name);
  void CancelInvokes(const Component& owner);
  bool IsInvoking(const Component& owner, std::string_view name) const;

  // One frame's work: due invocations first, then routines whose wait has come.
  void Step();

 private:
  // An entry whose owner is gone is dropped at the next step, so destroying many
  // objects costs no search here.
  struct RunningRoutine {
    RoutineId id;
    Component* owner;
    std::shared_ptr<Lifetime> ownerLifetime;
    Routine::Handle root;
    bool stopRequested = false;  // stopped from inside its own run: ended once it yields
    bool running = false;
  };
  // What each call reads lies in its first line; the name only when a call fails.
  // From the cell pool, beside one another in the order they were made: a
  // frame's ticks read a few hundred of them.
  struct alignas(64) Invocation {
    std::shared_ptr<Lifetime> ownerLifetime;
    Component* owner;   // none once cancelled
    double repeatRate;  // 0 for a single call
    std::function<void()> call;
    std::string name;
    static void* operator new(std::size_t bytes, std::align_val_t alignment);
    static void operator delete(void* invocation, std::size_t bytes, std::align_val_t alignment) noexcept;
  };
  // Its due time and serial kept beside it (and nowhere else), so that ordering
  // touches no invocation.
  struct Queued {
    double due;
    std::uint64_t serial;
    std::unique_ptr<Invocation> invocation;
  };
  // Earliest due first, then in the order they were made.
  static bool RunsLater(const Queued& a, const Queued& b);
  void Queue(Queued queued);
  // The earliest invocation held when it is due by `now`, taken out; one with
  // none otherwise.
  Queued TakeDue(double now);
  // Asks the memory ahead for the invocations next in order and for their owners' lines.
  void PrefetchAhead() const;
  // Every invocation held, queued or running now.
  template <class Visit>
  void ForEachInvocation(Visit visit) const;

  // Resumes the routine when its wait has come (or unconditionally when starting);
  // returns false once it has ended.
  bool Drive(RunningRoutine& routine, bool starting);
  static bool WaitHasCome(const Routine::promise_type& promise, double time, double unscaledTime);
  void Finish(RunningRoutine& routine);
  void RequestStop(RunningRoutine& routine);
  void RemoveEnded();

  World& world_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  // The invocations in two parts: those queued after all the others, in the
  // order they run (a repeating one with the same rate as those before it), and
  // a heap of the rest. The earliest is at the front of one of them, so a frame
  // touches only the invocations that are due, and most of those in a row.
  std::deque<Queued> inOrder_;
  std::vector<Queued> invocations_;
  Invocation* running_ = nullptr;
  std::uint64_t nextId_ = 1;
  bool stepping_ = false;
};

}  // namespace engine
