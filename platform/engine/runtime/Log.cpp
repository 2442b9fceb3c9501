/*
 * Sends each line that ThrottledLog does not take to one spdlog logger on stderr, then to every
 * living LogCapture. The logger and the list of captures sit in one LogState, built on first use.
 * A capture is in the list from its constructor to its destructor, and its own mutex guards the
 * lines it gathers.
 */
#include "engine/runtime/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

#include "engine/runtime/ThrottledLog.h"

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::mutex capturesMutex;
  // Not owned: the pointers stay valid only because a capture removes itself before it dies.
  std::vector<LogCapture*> captures;
};

// Never destroyed, so destructors of other statics may still log at exit.
LogState& State() {
  static LogState& state = *[] {
    auto* created = new LogState;
    created->logger = std::make_shared<spdlog::logger>("korvanth", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    created->logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    created->logger->set_level(spdlog::level::info);
    return created;
  }();
  return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::err;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  if (ThrottledLog::Scope::Take(level, message)) return;
  LogState& state = State();
  state.logger->log(ToSpdlog(level), spdlog::string_view_t(message.data(), message.size()));
  // Held through the loop, so that no capture can be destroyed while it records. A capture's own
  // mutex is taken inside this one; taking them in the reverse order elsewhere could deadlock.
  std::lock_guard lock(state.capturesMutex);
  for (LogCapture* capture : state.captures) capture->Record(level, message);
}

LogCapture::LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.capturesMutex);
  state.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.capturesMutex);
  std::erase(state.captures, this);
}

void LogCapture::Record(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(message)});
}

std::vector<LogRecord> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  // A copy, since other threads may append once the lock is gone.
  return lines_;
}

std::size_t LogCapture::Count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogRecord& line) {
    return line.level == level && line.message.find(text) != std::string::npos;
  }));
}

}  // namespace engine
