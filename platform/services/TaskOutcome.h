#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// The first inner error of a failed task, as the outside services report it: a
// status name (sign-in), or a numeric code (identity service), with its message.
struct InnerError {
  std::string status;
  int errorCode = 0;
  std::string message;
};

// How an asynchronous step of an outside service ended. A failure carries the
// error's own text and, when the service gave one, its first inner error.
template <class T>
struct TaskOutcome {
  enum class Status { Succeeded, Canceled, Faulted };

  Status status = Status::Succeeded;
  T result{};
  std::string error;
  std::optional<InnerError> inner;

  static TaskOutcome Success(T value) { return {Status::Succeeded, std::move(value), {}, {}}; }
  static TaskOutcome Canceled() { return {Status::Canceled, T{}, {}, {}}; }
  static TaskOutcome Faulted(std::string error, std::optional<InnerError> inner = {}) {
    return {Status::Faulted, T{}, std::move(error), std::move(inner)};
  }

  bool succeeded() const { return status == Status::Succeeded; }
  bool canceled() const { return status == Status::Canceled; }
  bool faulted() const { return status == Status::Faulted; }
};

// What runs when the step has ended: always on the main thread, through the
// world's synchronisation context, never inside the call that started the step.
template <class T>
using Continuation = std::function<void(const TaskOutcome<T>&)>;

}  // namespace engine
