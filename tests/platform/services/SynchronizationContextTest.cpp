#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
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
    context.Post([&] { frames.push_back(2); });
  });
  world.Step();
  EXPECT_EQ(frames, (std::vector<int>{1}));
  world.Step();
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST(SynchronizationContextTest, WhatIsPostedAfterTheWorldIsGoneIsDropped) {
  SynchronizationContext::Poster poster;
  bool ran = false;
  {
    ManualClock clock;
    World world("main", clock);
    poster = world.Get<SynchronizationContext>().poster();
  }
  poster.Post([&] { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace engine
