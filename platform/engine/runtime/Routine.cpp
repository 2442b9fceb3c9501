/*
 * Turns a co_await in a routine into a wait recorded in its promise, or into a child routine
 * linked to it by child and parent handles. Deadlines are fixed at the moment of the await, from
 * Time's current value.
 */
#include "engine/runtime/Routine.h"

#include "engine/runtime/Time.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = Deadline{Time::time() + w.seconds};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = RealtimeDeadline{Time::unscaledTime() + w.seconds};
  return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& routine) {
  return ChildAwaiter{routine.Release()};
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  self.promise().child = child;
  child.promise().parent = self;
  return child;  // the awaited routine starts at once, as a started routine does
}

void Routine::promise_type::ChildAwaiter::await_resume() {
  if (!child) return;
  // Unlinked before the rethrow, since the awaiter destroys the child's frame soon after and the
  // parent must not keep a handle to it.
  if (auto parent = child.promise().parent) parent.promise().child = {};
  if (child.promise().error) std::rethrow_exception(child.promise().error);
}

Routine::promise_type::ChildAwaiter::~ChildAwaiter() {
  if (child) child.destroy();
}

}  // namespace engine
