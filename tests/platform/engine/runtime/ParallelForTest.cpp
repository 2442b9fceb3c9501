/*
 * Checks that ParallelFor runs its body exactly once per index, and that an exception from a body
 * reaches the caller after the running bodies have ended. Bodies may run on several threads, so
 * they count in atomics.
 */
#include "engine/runtime/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(ParallelForTest, RunsEveryIndexOnceWhateverTheSplit) {
  // The cases cover no work at all, fewer indices than one thread's share (7 of 16), and a share
  // that does not divide the count: 5000 = 78 * 64 + 8.
  struct Case {
    std::size_t count, perThread;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{7, 16}, Case{5000, 1}, Case{5000, 64}}) {
    std::vector<std::atomic<int>> runs(c.count);
    ParallelFor(c.count, c.perThread, [&](std::size_t i) { runs[i].fetch_add(1); });
    for (std::size_t i = 0; i < c.count; ++i) ASSERT_EQ(runs[i].load(), 1) << c.count << "/" << c.perThread << " at " << i;
  }
}

TEST(ParallelForTest, RaisesWhatABodyRaisedOnceAllHaveStopped) {
  std::atomic<int> running = 0;
  EXPECT_THROW(ParallelFor(4000, 1,
                           [&](std::size_t i) {
                             ++running;
                             if (i == 1234) {
                               // The throw skips the decrement at the end of the body, so it is
                               // done here; otherwise the final count would be 1.
                               --running;
                               throw std::runtime_error("tile");
                             }
                             --running;
                           }),
               std::runtime_error);
  EXPECT_EQ(running.load(), 0) << "a body still ran after the call returned";
}

}  // namespace
}  // namespace engine
