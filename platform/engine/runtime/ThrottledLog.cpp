/*
 * Limits how often lines reach the log: Write passes a line on or holds it back, and WriteOut adds
 * the number held since the last one written. An open Scope brings its thread's warnings and
 * errors here through Take, stamped with the time the scope was given.
 */
#include "engine/runtime/ThrottledLog.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

thread_local ThrottledLog::Scope* innermost = nullptr;

}  // namespace

void ThrottledLog::WriteOut(LogLevel level, const std::string& message, double now) {
  // What the log writes out goes straight to the sinks, whatever scope is open.
  Scope* open = std::exchange(innermost, nullptr);
  std::size_t others = std::exchange(held_, 0);
  if (others == 0) {
    Log::Write(level, message);
  } else {
    Log::Write(std::max(level, heldLevel_),
               fmt::format("{} ({} more held back over {:.1f} s)", message, others, now - lastWritten_));
  }
  heldLevel_ = LogLevel::Info;
  ++written_;
  lastWritten_ = now;
  innermost = open;
}

void ThrottledLog::Write(LogLevel level, std::string_view message, double now) {
  lastSeen_ = now;
  if (written_ < linesInFull_ || now - lastWritten_ >= interval_) {
    WriteOut(level, std::string(message), now);
    return;
  }
  ++held_;
  heldLevel_ = std::max(heldLevel_, level);
  // Only the newest text is kept, so memory does not grow with the number held.
  lastHeld_ = message;
}

void ThrottledLog::Flush(double now, bool force) {
  if (held_ == 0 || (!force && now - lastWritten_ < interval_)) return;
  // The last line held back is written itself; the others are counted.
  --held_;
  // With 5 held, this writes the fifth and reports 4 more, at the highest level among them.
  WriteOut(heldLevel_, std::exchange(lastHeld_, {}), now);
}

ThrottledLog::Scope::Scope(ThrottledLog& log, double now) : log_(log), now_(now), outer_(innermost) {
  innermost = this;
}

// Scopes must end in the reverse order of their making, on the same thread, or innermost is left
// pointing at a dead one.
ThrottledLog::Scope::~Scope() { innermost = outer_; }

bool ThrottledLog::Scope::Take(LogLevel level, std::string_view message) {
  Scope* scope = innermost;
  if (!scope || level == LogLevel::Info) return false;
  ++scope->problems_;
  scope->log_.Write(level, message, scope->now_);
  return true;
}

}  // namespace engine
