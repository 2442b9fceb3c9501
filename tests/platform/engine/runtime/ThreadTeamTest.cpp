#include "engine/runtime/ThreadTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Runs one after another, each with a body of its own: an item is done once, by
// that run's body and a member of the team, even by a helper that woke for an
// earlier run.
TEST(ThreadTeamTest, RunsEveryItemOnceByTheRunItBelongsTo) {
  struct Case {
    unsigned helpers;
    std::size_t count;
  };
  for (const Case c : {Case{0, 23}, Case{1, 0}, Case{1, 1}, Case{3, 2}, Case{3, 23}, Case{3, 1000}}) {
    ThreadTeam team(c.helpers);
    ASSERT_EQ(team.members(), c.helpers + 1);
    for (int run = 0; run < 300; ++run) {
      std::vector<std::atomic<int>> done(c.count);
      std::atomic<bool> strangers = false;
      auto body = [&](std::size_t item, unsigned member) {
        done[item].fetch_add(1, std::memory_order_relaxed);
        if (member >= team.members()) strangers = true;
      };
      team.Run(c.count, body);
      for (std::size_t i = 0; i < c.count; ++i)
        ASSERT_EQ(done[i].load(), 1) << c.helpers << " helpers, " << c.count << " items, run " << run << " item " << i;
      ASSERT_FALSE(strangers);
    }
  }
}

// A helper held up in the middle of an item has the caller run the next runs
// alone, and the team shares again after them.
TEST(ThreadTeamTest, RunsAloneForAWhileAfterAHelperHeldItUp) {
  ThreadTeam team(1);
  std::atomic<bool> helped = false;
  auto stalling = [&](std::size_t, unsigned member) {
    if (member != 0) {
      helped = true;
      std::this_thread::sleep_for(4 * ThreadTeam::kStall);
    }
    // The caller waits, a while at most, for the helper to take an item.
    for (int i = 0; i < 2000 && !helped; ++i) std::this_thread::sleep_for(std::chrono::microseconds(500));
  };
  constexpr std::size_t kItems = 8;
  team.Run(kItems, stalling);
  ASSERT_TRUE(helped);
  std::atomic<int> byHelper = 0;
  auto slow = [&](std::size_t, unsigned member) {
    if (member != 0) ++byHelper;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  };
  for (std::uint32_t run = 0; run < ThreadTeam::kFirstAlone; ++run) team.Run(kItems, slow);
  EXPECT_EQ(byHelper.load(), 0);
  for (int run = 0; run < 2000 && byHelper == 0; ++run) team.Run(kItems, slow);
  EXPECT_GT(byHelper.load(), 0);
}

// A team goes with its helpers asleep, or just woken, or never used.
TEST(ThreadTeamTest, EndsWithItsHelpersWaiting) {
  for (int k = 0; k < 50; ++k) {
    ThreadTeam team(3);
    std::atomic<int> done = 0;
    auto body = [&](std::size_t, unsigned) { ++done; };
    if (k % 2) team.Run(5, body);
    EXPECT_EQ(done.load(), k % 2 ? 5 : 0);
  }
}

}  // namespace
}  // namespace engine
