/*
 * Checks on a single walker how Extensions turns a wished destination into one its agent can
 * reach, and how it halts an agent, with a null agent given to both.
 */
#include "core/support/Extensions.h"
#include "tests/player/WalkerScene.h"

namespace kv {
namespace {

using engine::Vector2;

using ExtensionsNavigationTest = WalkerTest;

TEST_F(ExtensionsNavigationTest, NearestValidDestinationFallsBackStepByStep) {
  auto& agent = Agent(Walker({2, 2, 0}));
  agent.speed(3);
  Frames(1);
  EXPECT_EQ(Extensions::NearestValidDestination(&agent, {15, 3}), Vector2(15, 3)) << "a path leads there";
  // With speed 3 the search radius is 6, and the mesh edge at x = 10.75 is only 0.65 from the
  // asked point.
  Vector2 offTheMesh = Extensions::NearestValidDestination(&agent, {10.1f, 4});
  EXPECT_NEAR(offTheMesh.x, 10.75f, 0.15f) << "in the wall: the nearest mesh point within twice the speed";
  EXPECT_NEAR(offTheMesh.y, 4, 0.05f);
  EXPECT_EQ(Extensions::NearestValidDestination(&agent, {10, -7}), Vector2(2, 2)) << "beyond twice the speed: stay";
  // The asked point is on the mesh but not connected to the walker's part of it.
  Vector2 island = Extensions::NearestValidDestination(&agent, {32, 2});
  EXPECT_NEAR(island.x, 19.75f, 0.15f) << "the island: the reachable point nearest to it";
  EXPECT_EQ(Extensions::NearestValidDestination(nullptr, {3, 3}), Vector2(3, 3));
}

TEST_F(ExtensionsNavigationTest, ResetMovementStopsTheAgentAtOnce) {
  auto& agent = Agent(Walker({2, 2, 0}));
  agent.SetDestination({8, 2});
  Frames(3);
  // Without a path and a velocity here, the checks after the reset would prove nothing.
  ASSERT_TRUE(agent.hasPath());
  ASSERT_NE(agent.velocity(), Vector2::zero());
  Extensions::ResetMovement(&agent);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.velocity(), Vector2::zero());
  const Vector2 stoppedAt = agent.truePosition();
  Frames(2);
  EXPECT_EQ(agent.truePosition(), stoppedAt);
  Extensions::ResetMovement(nullptr);
}

}  // namespace
}  // namespace kv
