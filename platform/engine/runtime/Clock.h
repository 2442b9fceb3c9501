#pragma once

#include <chrono>

namespace engine {

// The one source of time of a process: the program drives it in real time,
// a test drives it by hand. Frame time and network time are both read from it.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock began.
  virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  // The process's real-time clock.
  static SteadyClock& Shared();

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

}  // namespace engine
