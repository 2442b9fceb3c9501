#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <variant>

namespace engine {

// What a suspended routine waits for.
struct WaitForSeconds {
  double seconds;  // scaled frame time
};
struct WaitForSecondsRealtime {
  double seconds;  // unscaled time
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

// A suspendable routine run by the world on the main thread, resumed after the
// per-frame step once what it waits for has come:
//   Routine Blink() { co_await WaitForSeconds{0.5}; ... co_await NextFrame{}; }
// A routine may await another routine, which then runs to its end first.
class Routine {
 public:
  struct Deadline {
    double at;
  };
  struct RealtimeDeadline {
    double at;
  };
  using Wait = std::variant<std::monostate, Deadline, RealtimeDeadline, WaitUntil>;

  struct promise_type {
    Wait wait;
    std::coroutine_handle<promise_type> child;   // the routine this one awaits
    std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame) {
      wait = std::monostate{};
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = std::move(w);
      return {};
    }
    struct ChildAwaiter {
      std::coroutine_handle<promise_type> child;
      bool await_ready() const noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
      void await_resume();
      ~ChildAwaiter();
    };
    ChildAwaiter await_transform(Routine&& routine);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  // Hands the coroutine frame to whoever runs it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine, for stopping it.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

}  // namespace engine
