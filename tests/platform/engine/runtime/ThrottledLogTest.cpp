/*
 * Feeds a throttled log lines at made-up times and compares what a capture received, in order,
 * with what the limits allow. The times are plain arguments, so no test has to wait. Lines over
 * the limit are held until a later line, a flush or the end of the log brings them out, and a
 * scope redirects the thread's own warnings and errors into such a log.
 */
#include "engine/runtime/ThrottledLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(ThrottledLog, TheFirstLinesInFullThenOnePerIntervalWithTheCountHeldBack) {
  LogCapture capture;
  ThrottledLog log(2, 1.0);
  log.Write(LogLevel::Warning, "a", 0.0);
  log.Write(LogLevel::Warning, "b", 0.1);
  for (int i = 0; i < 50; ++i) log.Write(i == 7 ? LogLevel::Error : LogLevel::Warning, "c" + std::to_string(i), 0.2);
  EXPECT_EQ(log.heldBack(), 50u);
  log.Flush(1.0);  // not a second since "b" yet
  // This is 1.0 s after "b", the last line written, so the interval is over and "d" carries the
  // count of the 50 held lines.
  log.Write(LogLevel::Warning, "d", 1.1);
  log.Write(LogLevel::Warning, "e", 1.5);
  log.Flush(2.0);
  log.Flush(2.0, true);  // nothing left
  log.Write(LogLevel::Warning, "f", 2.6);
  log.Flush(2.7, true);
  {
    ThrottledLog going(0, 1.0);
    going.Write(LogLevel::Warning, "g", 3.0);
    // Only 0.1 s after "g", so it is held; a single held line goes out as its own text, without a
    // count.
    going.Write(LogLevel::Warning, "h", 3.1);
  }
  EXPECT_EQ(capture.lines(), (std::vector<LogRecord>{
                                 {LogLevel::Warning, "a"},
                                 {LogLevel::Warning, "b"},
                                 // An error among the held lines raises the level of the line that counts it.
                                 {LogLevel::Error, "d (50 more held back over 1.0 s)"},
                                 {LogLevel::Warning, "e"},
                                 {LogLevel::Warning, "f"},
                                 {LogLevel::Warning, "g"},
                                 {LogLevel::Warning, "h"},  // held back, and written as the log went
                             }));
  EXPECT_EQ(log.heldBack(), 0u);
}

TEST(ThrottledLog, AScopeTakesThisThreadsWarningsAndErrorsAndCountsThem) {
  LogCapture capture;
  ThrottledLog outer(1, 1.0);
  ThrottledLog inner(0, 1.0);
  {
    ThrottledLog::Scope outerScope(outer, 5.0);
    Log::Info("info passes");
    Log::Warning("first warning");
    Log::Error("held error");
    {
      ThrottledLog::Scope innerScope(inner, 5.0);
      Log::Warning("inner warning");  // none in full, but the first line always gets out
      // The innermost scope takes the line: it counts 1 here, and the outer one stays at its own
      // 2.
      EXPECT_EQ(innerScope.problems(), 1u);
    }
    EXPECT_EQ(outerScope.problems(), 2u);
    // Forced, because no interval has passed; this is why "held error" comes after "inner warning"
    // in the capture.
    outer.Flush(5.0, true);
  }
  Log::Warning("no scope");
  EXPECT_EQ(capture.lines(), (std::vector<LogRecord>{
                                 {LogLevel::Info, "info passes"},
                                 {LogLevel::Warning, "first warning"},
                                 {LogLevel::Warning, "inner warning"},
                                 {LogLevel::Error, "held error"},
                                 {LogLevel::Warning, "no scope"},
                             }));
}

}  // namespace
}  // namespace engine
