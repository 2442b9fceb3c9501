/*
 * Checks that a LogCapture records the level and finished text of what is logged while it lives,
 * and that its searches match by level and by part of the text. Captures may nest, and several
 * threads may log into one at the same time.
 */
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(LogCapture, RecordsLevelAndRawTextInOrder) {
  LogCapture capture;
  // Without arguments the text is not treated as a format, so its braces come through as they are.
  Log::Info("plain {} text");
  Log::Warning("{} of {}", 3, "five");
  Log::Error(std::string("from a string"));
  EXPECT_EQ(capture.lines(), (std::vector<LogRecord>{{LogLevel::Info, "plain {} text"},
                                                     {LogLevel::Warning, "3 of five"},
                                                     {LogLevel::Error, "from a string"}}));
}

TEST(LogCapture, MatchesByLevelAndPartOfTheText) {
  LogCapture capture;
  Log::Error("the file \"a.json\" is damaged");
  Log::Error("the file \"b.json\" is damaged");
  Log::Warning("the file \"a.json\" is old");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "a.json"));
  EXPECT_FALSE(capture.Contains(LogLevel::Info, "a.json"));
  EXPECT_EQ(capture.Count(LogLevel::Error, "damaged"), 2u);
  // Without a text to look for, the count goes by level alone.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST(LogCapture, NestedCapturesEachSeeTheirOwnLifetime) {
  LogCapture outer;
  Log::Info("before");
  {
    LogCapture inner;
    Log::Info("during");
    // The inner capture sees the one line logged in its block. It takes nothing from the outer
    // one, which ends with all three lines.
    EXPECT_EQ(inner.lines(), (std::vector<LogRecord>{{LogLevel::Info, "during"}}));
  }
  Log::Info("after");
  EXPECT_EQ(outer.lines(), (std::vector<LogRecord>{
                               {LogLevel::Info, "before"}, {LogLevel::Info, "during"}, {LogLevel::Info, "after"}}));
}

TEST(LogCapture, KeepsEveryLineOfSeveralThreadsInEachThreadsOrder) {
  constexpr int threads = 4;
  constexpr int linesPerThread = 200;
  LogCapture capture;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([t] {
      for (int i = 0; i < linesPerThread; ++i) Log::Info("worker {} line {}", t, i);
    });
  // All workers have ended before the lines are read, so the full 4 * 200 = 800 must be there.
  for (std::thread& worker : workers) worker.join();

  std::vector<LogRecord> lines = capture.lines();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(threads * linesPerThread));
  // The line number expected next from each worker. Lines of different workers may mix freely, but
  // those of one worker must count up from 0 without a gap.
  std::vector<int> next(threads, 0);
  for (const LogRecord& line : lines) {
    int t = 0;
    int i = 0;
    ASSERT_EQ(std::sscanf(line.message.c_str(), "worker %d line %d", &t, &i), 2) << line.message;
    EXPECT_EQ(i, next[t]++);
  }
}

}  // namespace
}  // namespace engine
