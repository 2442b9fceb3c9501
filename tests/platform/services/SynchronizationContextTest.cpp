/*
 * Checks on which thread, in which frame and in what order posted work runs. Each test posts
 * something, then steps a world by hand and looks at what has run after each step. A post made
 * before a step runs in that step; one made during it waits for the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldSystem.h"
#include "services/SynchronizationContext.h"

namespace engine {
namespace {

TEST(SynchronizationContextTest, WorkersContinueOnTheMainThreadAtTheNextFrameInOrder) {
  ManualClock clock;
  World world("main", clock);
  auto& context = world.Get<SynchronizationContext>();
  std::vector<std::string> ran;
  const auto mainThread = std::this_thread::get_id();
  std::thread worker([poster = context.poster(), &ran, mainThread] {
    for (const char* step : {"first", "second"})
      poster.Post([&ran, step, mainThread] { ran.push_back(std::this_thread::get_id() == mainThread ? step : "off"); });
  });
  // Joining first means both posts are queued and no other thread touches the vector when it is
  // read.
  worker.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs on the worker's own thread";
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST(SynchronizationContextTest, AContinuationStartedInsideAContinuationKeepsTheQueue) {
  ManualClock clock;
  World world("main", clock);
  auto& context = world.Get<SynchronizationContext>();
  std::vector<int> frames;
  context.Post([&] {
    frames.push_back(1);
    // This post arrives while the queue is being worked through. It must not join the current run,
    // or a continuation that keeps posting could hold up the frame for ever.
    context.Post([&] { frames.push_back(2); });
  });
  world.Step();
  EXPECT_EQ(frames, (std::vector<int>{1}));
  world.Step();
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

// A system ahead of the context (the network taking in a message) starts work
// that a quick worker finishes before the context's turn: it still waits a frame.
class PostsAtFrameStart final : public WorldSystem {
 public:
  explicit PostsAtFrameStart(World& world) : world_(world) {}
  void BeginFrame() override {
    if (posting) world_.Get<SynchronizationContext>().Post(posting);
    // Cleared after posting, so later frames do not post it again.
    posting = nullptr;
  }
  std::function<void()> posting;

 private:
  World& world_;
};

TEST(SynchronizationContextTest, WhatIsPostedOnceTheFrameHasBegunRunsAtTheNextFrame) {
  ManualClock clock;
  World world("main", clock);
  // Asked for before the context, since the case needs a system whose frame begins first.
  auto& early = world.Get<PostsAtFrameStart>();
  world.Get<SynchronizationContext>();
  int ran = 0;
  early.posting = [&] { ++ran; };
  world.Step();
  EXPECT_EQ(ran, 0) << "posted after the frame began";
  world.Step();
  EXPECT_EQ(ran, 1);
}

TEST(SynchronizationContextTest, WhatIsPostedAfterTheWorldIsGoneIsDropped) {
  SynchronizationContext::Poster poster;
  bool ran = false;
  {
    // The world ends with this scope while the poster and the flag live on.
    ManualClock clock;
    World world("main", clock);
    poster = world.Get<SynchronizationContext>().poster();
  }
  poster.Post([&] { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace engine
