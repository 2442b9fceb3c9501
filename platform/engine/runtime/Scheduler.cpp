#include "engine/runtime/Scheduler.h"

#include <algorithm>

#include "engine/scene/CellPool.h"
#include "engine/scene/Component.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

Routine::Handle Innermost(Routine::Handle root) {
  Routine::Handle h = root;
  while (h.promise().child) h = h.promise().child;
  return h;
}

}  // namespace

Scheduler::~Scheduler() {
  for (auto& routine : routines_)
    if (routine->root) routine->root.destroy();
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  routines_.push_back(
      std::make_unique<RunningRoutine>(RunningRoutine{RoutineId{nextId_++}, &owner, owner.lifetime(), root}));
  RunningRoutine& running = *routines_.back();
  World::Scope scope(world_);
  if (!Drive(running, true)) Finish(running);
  RoutineId id = running.id;
  if (!stepping_) RemoveEnded();
  return id;
}

bool Scheduler::Drive(RunningRoutine& routine, bool starting) {
  bool resume = starting;
  if (!resume) {
    const auto& promise = Innermost(routine.root).promise();
    resume = WaitHasCome(promise, world_.time().time, world_.time().unscaledTime);
  }
  routine.running = true;
  bool alive = true;
  while (true) {
    if (routine.stopRequested) {
      alive = false;
      break;
    }
    Routine::Handle h = Innermost(routine.root);
    if (h.done()) {
      if (h == routine.root) {
        alive = false;
        break;
      }
      h.promise().parent.resume();  // an awaited routine ended: its caller goes on at once
      continue;
    }
    if (!resume) break;
    resume = false;
    h.resume();
  }
  routine.running = false;
  return alive;
}

bool Scheduler::WaitHasCome(const Routine::promise_type& promise, double time, double unscaledTime) {
  return std::visit(
      [&](const auto& wait) {
        using W = std::decay_t<decltype(wait)>;
        if constexpr (std::is_same_v<W, std::monostate>) return true;
        else if constexpr (std::is_same_v<W, Routine::Deadline>) return time >= wait.at;
        else if constexpr (std::is_same_v<W, Routine::RealtimeDeadline>) return unscaledTime >= wait.at;
        else return wait.condition();
      },
      promise.wait);
}

void Scheduler::Finish(RunningRoutine& routine) {
  if (!routine.root) return;
  if (auto error = routine.root.promise().error; error && !routine.stopRequested) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error("a routine of a component on \"{}\" failed: {}", routine.owner->sceneObject().name(), e.what());
    } catch (...) {
      Log::Error("a routine of a component on \"{}\" failed", routine.owner->sceneObject().name());
    }
  }
  routine.root.destroy();
  routine.root = {};
}

void Scheduler::RequestStop(RunningRoutine& routine) {
  if (!routine.root) return;
  routine.stopRequested = true;
  // A frame cannot be destroyed while it runs; Drive ends it when it yields.
  if (!routine.running) {
    routine.root.destroy();
    routine.root = {};
  }
}

void Scheduler::RemoveEnded() {
  std::erase_if(routines_, [](const auto& r) { return !r->root; });
}

void Scheduler::Stop(RoutineId id) {
  for (auto& routine : routines_)
    if (routine->id == id) RequestStop(*routine);
  if (!stepping_) RemoveEnded();
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& routine : routines_)
    if (routine->owner == &owner) RequestStop(*routine);
  if (!stepping_) RemoveEnded();
}

bool Scheduler::IsRunning(RoutineId id) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& r) { return r->id == id && r->root && !r->stopRequested && r->ownerLifetime->alive; });
}

void* Scheduler::Invocation::operator new(std::size_t bytes, std::align_val_t alignment) {
  return CellPool::AllocateObject(bytes, alignment);
}

void Scheduler::Invocation::operator delete(void* invocation, std::size_t bytes, std::align_val_t alignment) noexcept {
  CellPool::FreeObject(invocation, bytes, alignment);
}

bool Scheduler::RunsLater(const Queued& a, const Queued& b) {
  return a.due != b.due ? a.due > b.due : a.serial > b.serial;
}

void Scheduler::Queue(Queued queued) {
  if (inOrder_.empty() || RunsLater(queued, inOrder_.back())) {
    inOrder_.push_back(std::move(queued));
    return;
  }
  invocations_.push_back(std::move(queued));
  std::push_heap(invocations_.begin(), invocations_.end(), &RunsLater);
}

Scheduler::Queued Scheduler::TakeDue(double now) {
  const bool fromHeap =
      !invocations_.empty() && (inOrder_.empty() || RunsLater(inOrder_.front(), invocations_.front()));
  if (fromHeap) {
    if (invocations_.front().due > now) return {};
    std::pop_heap(invocations_.begin(), invocations_.end(), &RunsLater);
    Queued queued = std::move(invocations_.back());
    invocations_.pop_back();
    return queued;
  }
  if (inOrder_.empty() || inOrder_.front().due > now) return {};
  Queued queued = std::move(inOrder_.front());
  inOrder_.pop_front();
  return queued;
}

// The invocations in order lie apart in memory, and so do their owners: each
// stage reads only what an earlier one asked for, so that none waits. The
// distances are in invocations, each of which takes a few hundred nanoseconds
// for a one-second tick. Those not due this frame are asked for in vain, at
// most a few a frame. The heap's are not: only its earliest is known.
void Scheduler::PrefetchAhead() const {
  constexpr std::size_t kInvocation = 6, kOwner = 4, kOwnLines = 2, kPointedLines = 1;
  const std::size_t queued = inOrder_.size();
  if (queued > kInvocation) __builtin_prefetch(inOrder_[kInvocation].invocation.get());
  if (queued > kOwner) {
    const Invocation& next = *inOrder_[kOwner].invocation;
    __builtin_prefetch(next.owner);
    __builtin_prefetch(next.ownerLifetime.get());
  }
  // An owner is asked only while it lives (one gone may lie in reused memory),
  // and once for invocations of its that follow one another.
  for (const auto& [ahead, step] : {std::pair{kOwnLines, 0}, std::pair{kPointedLines, 1}}) {
    if (queued <= ahead) continue;
    const Invocation& next = *inOrder_[ahead].invocation;
    if (next.owner && next.owner != inOrder_[ahead - 1].invocation->owner && next.ownerLifetime->alive)
      next.owner->PrefetchForInvocation(step);
  }
}

template <class Visit>
void Scheduler::ForEachInvocation(Visit visit) const {
  for (const Queued& queued : inOrder_) visit(*queued.invocation);
  for (const Queued& queued : invocations_) visit(*queued.invocation);
  if (running_) visit(*running_);
}

void Scheduler::Invoke(Component& owner, std::string name, double delay, double repeatRate,
                       std::function<void()> call) {
  Queue({world_.time().time + std::max(0.0, delay), nextId_++,
         std::make_unique<Invocation>(
             Invocation{owner.lifetime(), &owner, repeatRate, std::move(call), std::move(name)})});
}

// A cancelled invocation stays queued, inert, until it would have been due.
void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
  ForEachInvocation([&](Invocation& invocation) {
    if (invocation.owner == &owner && invocation.name == name) invocation.owner = nullptr;
  });
}

void Scheduler::CancelInvokes(const Component& owner) {
  ForEachInvocation([&](Invocation& invocation) {
    if (invocation.owner == &owner) invocation.owner = nullptr;
  });
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
  bool found = false;
  ForEachInvocation([&](const Invocation& invocation) {
    found = found || (invocation.owner == &owner && invocation.name == name && invocation.ownerLifetime->alive);
  });
  return found;
}

void Scheduler::Step() {
  stepping_ = true;
  const double now = world_.time().time;
  for (auto& routine : routines_)
    if (routine->root && !routine->ownerLifetime->alive) {
      routine->stopRequested = true;  // its owner is gone: no fault to report
      Finish(*routine);
    }

  // Invocations due now, earliest first; one that fell behind catches up, bounded so a
  // tiny rate cannot stall the frame. Those made during this step wait for the next.
  const std::uint64_t madeBefore = nextId_;
  std::vector<Queued> later;
  while (true) {
    Queued queued = TakeDue(now);
    if (!queued.invocation) break;
    PrefetchAhead();
    Invocation* const invocation = queued.invocation.get();
    if (!invocation->owner || !invocation->ownerLifetime->alive) continue;
    if (queued.serial >= madeBefore) {
      later.push_back(std::move(queued));
      continue;
    }
    running_ = invocation;
    constexpr int kMaxCatchUp = 1000;
    for (int calls = 0; calls < kMaxCatchUp; ++calls) {
      if (!invocation->owner || !invocation->ownerLifetime->alive || queued.due > now) break;
      Component& owner = *invocation->owner;
      if (invocation->repeatRate > 0) {
        queued.due += invocation->repeatRate;
        LifeSteps::Guard(owner, invocation->name, invocation->call);
      } else {
        invocation->owner = nullptr;
        const std::function<void()> call = std::move(invocation->call);
        LifeSteps::Guard(owner, invocation->name, call);
      }
    }
    running_ = nullptr;
    if (!invocation->owner || !invocation->ownerLifetime->alive) continue;
    // Still behind after its catch-up: it goes on in the next frame.
    if (queued.due <= now) later.push_back(std::move(queued));
    else Queue(std::move(queued));
  }
  for (Queued& queued : later) Queue(std::move(queued));

  // Routines started during this step wait for the next frame.
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningRoutine& routine = *routines_[i];
    if (!routine.root || routine.stopRequested || !routine.ownerLifetime->alive) continue;
    if (!Drive(routine, false)) Finish(routine);
  }
  RemoveEnded();
  stepping_ = false;
}

}  // namespace engine
