#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "engine/runtime/Log.h"

namespace engine {

// The lines of one subject (a connection, a listening socket) that an outsider
// can make as often as it likes: the first few are written in full, then at most
// one per interval, which tells how many were held back since the one before.
// What is held back when it goes is written then. One thread only.
class ThrottledLog {
 public:
  explicit ThrottledLog(std::size_t linesInFull = 8, double interval = 1.0)
      : linesInFull_(linesInFull), interval_(interval) {}
  ~ThrottledLog() { Flush(lastSeen_, true); }
  ThrottledLog(const ThrottledLog&) = delete;
  ThrottledLog& operator=(const ThrottledLog&) = delete;

  // now: seconds on any clock that only goes forward.
  void Write(LogLevel level, std::string_view message, double now);
  // Writes the last line held back, with the count of the others, once the
  // interval has passed since the last line written (at once when forced).
  void Flush(double now, bool force = false);
  std::size_t heldBack() const { return held_; }

  // While a scope lives, this thread's warnings and errors go through the log
  // rather than straight out, and are counted. Scopes nest; the innermost wins.
  class Scope {
   public:
    Scope(ThrottledLog& log, double now);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // Warnings and errors written so far within the scope.
    std::size_t problems() const { return problems_; }
    // Takes the line when a scope is open on this thread (for Log::Write).
    static bool Take(LogLevel level, std::string_view message);

   private:
    ThrottledLog& log_;
    double now_;
    std::size_t problems_ = 0;
    Scope* outer_;
  };

 private:
  void WriteOut(LogLevel level, const std::string& message, double now);

  std::size_t linesInFull_;
  double interval_;
  std::size_t written_ = 0;
  double lastWritten_ = -std::numeric_limits<double>::infinity();
  double lastSeen_ = 0;
  std::size_t held_ = 0;
  LogLevel heldLevel_ = LogLevel::Info;
  std::string lastHeld_;
};

}  // namespace engine
