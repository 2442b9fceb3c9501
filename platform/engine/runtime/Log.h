#pragma once

#include <fmt/core.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The development log: one process-wide logger writing timestamped lines to stderr.
// Safe to call from any thread. A text without arguments is written as it is,
// so outside text never goes through the formatter.
class Log {
 public:
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string_view message);
};

struct LogRecord {
  LogLevel level;
  std::string message;  // the text alone, without timestamp or level
  friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// Records every line logged, by any thread, while it lives; the lines still
// reach stderr. Captures may be nested: each one sees every line of its lifetime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> lines() const;
  // Lines of the level whose message contains the text (every line of the level for "").
  bool Contains(LogLevel level, std::string_view text = {}) const { return Count(level, text) > 0; }
  std::size_t Count(LogLevel level, std::string_view text = {}) const;

 private:
  friend class Log;
  void Record(LogLevel level, std::string_view message);

  mutable std::mutex mutex_;
  std::vector<LogRecord> lines_;
};

}  // namespace engine
