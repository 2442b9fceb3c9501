/*
 * Tests the 2D agent as a front for a hidden 3D agent that does the walking. The walker's plane
 * (x, y) is the 3D agent's (x, z) with height 0, so positions and velocities are checked on both
 * sides of that mapping. Each frame the walker takes over its agent's place, while a walker held
 * back by physics makes the agent stop and return to it. The tests place a walker, get its agent
 * and step the world with Frames, where one frame lasts 0.1 s.
 */
#include "player/NavMeshAgent2D.h"

#include <cstdint>

#include "engine/runtime/Log.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "tests/player/WalkerScene.h"

namespace kv {
namespace {

using engine::Vector2;
using engine::Vector3;

using NavMeshAgent2DTest = WalkerTest;

TEST_F(NavMeshAgent2DTest, TheHiddenAgentIsASeparateObjectWithTheWalkersSettings) {
  engine::SceneObject& walker = Walker({2, 3, 0});
  // Inactive, the walker has no 3D agent yet, so the fields below are plain settings that
  // activation then hands over.
  walker.SetActive(false);
  auto& agent = Agent(walker);
  agent._speed = 5;
  agent._stoppingDistance = 0.5f;
  agent._quality = engine::ObstacleAvoidanceType::Good;
  agent._priority = 7;
  walker.SetActive(true);
  engine::SceneObject* hidden = world.FindObject("NAVIGATION2D_AGENT");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->transform().parent(), nullptr);
  // The walker's y becomes the depth: (2, 3, 0) maps to (2, 0, 3).
  EXPECT_EQ(hidden->transform().position(), Vector3(2, 0, 3));
  ASSERT_EQ(hidden->GetComponent<engine::NavMeshAgent>(), agent.agent3D());
  EXPECT_FLOAT_EQ(agent.agent3D()->speed(), 5);
  EXPECT_FLOAT_EQ(agent.agent3D()->stoppingDistance(), 0.5f);
  EXPECT_EQ(agent.agent3D()->obstacleAvoidanceType(), engine::ObstacleAvoidanceType::Good);
  EXPECT_EQ(agent.agent3D()->avoidancePriority(), 7);
  agent.speed(2);
  EXPECT_FLOAT_EQ(agent.agent3D()->speed(), 2) << "after creation every write goes to the 3D agent";

  agent.enabled(false);
  EXPECT_FALSE(agent.agent3D()->enabled());
  agent.enabled(true);
  EXPECT_TRUE(agent.agent3D()->enabled());
  world.Destroy(walker);
  // Destroy takes effect as the world steps, so the hidden object is looked up only after a frame.
  Frames(1);
  EXPECT_EQ(world.FindObject("NAVIGATION2D_AGENT"), nullptr);
}

// The walker keeps its agent's transform: once the hidden object is gone it must
// not be read again.
TEST_F(NavMeshAgent2DTest, AWalkerWhoseHiddenAgentIsDestroyedStandsWhereItWas) {
  engine::SceneObject& walker = Walker({2, 3, 0});
  const NavMeshAgent2D& agent = Agent(walker);
  Frames(1);
  engine::SceneObject* hidden = world.FindObject("NAVIGATION2D_AGENT");
  ASSERT_NE(hidden, nullptr);
  world.Destroy(*hidden);
  Frames(3);
  EXPECT_EQ(agent.agent3D(), nullptr);
  EXPECT_EQ(walker.transform().position(), Vector3(2, 3, 0));
}

TEST_F(NavMeshAgent2DTest, AWalkerReachesItsDestinationAndStopsWithinItsStoppingDistance) {
  auto& agent = Agent(Walker({2, 2, 0}));
  agent.stoppingDistance(1);
  EXPECT_EQ(agent.remainingDistance(), 0) << "no path";
  ASSERT_TRUE(agent.SetDestination({15, 3}));
  EXPECT_EQ(agent.destination(), Vector2(15, 3));
  Frames(1);
  ASSERT_TRUE(agent.hasPath());
  // Two corners would be a straight line from start to target; a third proves a bend.
  EXPECT_GT(agent.path().corners.size(), 2u) << "round the wall";
  EXPECT_EQ(agent.path().corners.back(), Vector2(15, 3));
  WalkUntilStopped(agent);
  const Vector3 at = agent.transform().position();
  EXPECT_NEAR(Vector2::Distance(at, {15, 3}), 1, 0.01f);
  EXPECT_EQ(at.z, 0);
  // The walker stands 1 unit short of the target, yet the remaining distance reads 0, the same as
  // without a path.
  EXPECT_EQ(agent.remainingDistance(), 0);
  EXPECT_EQ(agent.velocity(), Vector2::zero());
}

TEST_F(NavMeshAgent2DTest, TheWalkerFollowsItsAgentWithZForcedToZeroUnlessADynamicBodyMovesIt) {
  // The empty optional stands for a walker without a body, so one loop covers both cases.
  for (auto type : {std::optional<engine::RigidbodyType2D>{}, std::optional{engine::RigidbodyType2D::Kinematic}}) {
    SCOPED_TRACE(type ? "kinematic body" : "no body");
    engine::SceneObject& walker = Walker({2, 2, 5});
    if (type) walker.AddComponent<engine::Rigidbody2D>().bodyType(*type);
    auto& agent = Agent(walker);
    Frames(1);
    // The walker began at z = 5; a single frame is enough to flatten it, even while it stands
    // still.
    EXPECT_EQ(walker.transform().position(), Vector3(2, 2, 0));
    agent.velocity({3, 0});
    Frames(1);
    // 3 units per second for 0.1 s is 0.3, so x goes from 2 to 2.3 with no frame of lag.
    EXPECT_EQ(walker.transform().position(), Vector3(2.3f, 2, 0)) << "in the same frame as the agent";
    // Removed at once, so that the next round's walker at the same place does not share it with
    // this one.
    world.DestroyImmediate(walker);
  }
}

TEST_F(NavMeshAgent2DTest, AStandingWalkerLeavesItsPoseAloneSoThatWhatWasDrawnFromItIsKept) {
  engine::SceneObject& walker = Walker({2, 2, 0});
  auto& agent = Agent(walker);
  Frames(1);
  // Read after the first frame, since placing the walker may itself write the pose. From then on
  // even writing an equal position would count as a change and fail the test.
  const std::uint64_t standing = walker.transform().changeVersion();
  Frames(3);
  EXPECT_EQ(walker.transform().changeVersion(), standing);
  agent.velocity({3, 0});
  Frames(1);
  EXPECT_NE(walker.transform().changeVersion(), standing);
  EXPECT_EQ(walker.transform().position(), Vector3(2.3f, 2, 0));
}

TEST_F(NavMeshAgent2DTest, TheVelocityIsTheAgentsInThePlane) {
  auto& agent = Agent(Walker({2, 2, 0}));
  agent.velocity({3, 4});
  EXPECT_EQ(agent.agent3D()->velocity(), Vector3(3, 0, 4));
  EXPECT_EQ(agent.velocity(), Vector2(3, 4));
}

TEST_F(NavMeshAgent2DTest, WarpMovesTheWalkerAtOnceOnlyWhenTheMeshTakesThePoint) {
  engine::SceneObject& walker = Walker({2, 2, 3});
  auto& agent = Agent(walker);
  EXPECT_FALSE(agent.Warp({10, 4})) << "inside the wall";
  EXPECT_FALSE(agent.Warp({60, 60}));
  // A refused warp writes nothing at all: even z keeps its 3, which an accepted warp sets to 0.
  EXPECT_EQ(walker.transform().position(), Vector3(2, 2, 3));
  EXPECT_EQ(agent.truePosition(), Vector2(2, 2));
  // No path leads to the island, so only a warp can bring the walker there.
  EXPECT_TRUE(agent.Warp({32, 2}));
  EXPECT_EQ(walker.transform().position(), Vector3(32, 2, 0)) << "in the same frame";
  EXPECT_EQ(agent.truePosition(), Vector2(32, 2));
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavMeshAgent2DTest, CalculatePathFillsThePathOnlyWhenThereIsOne) {
  auto& agent = Agent(Walker({2, 2, 0}));
  NavMeshPath2D path;
  ASSERT_TRUE(agent.CalculatePath({5, 2}, path));
  EXPECT_EQ(path.corners, (std::vector<Vector2>{{2, 2}, {5, 2}}));
  EXPECT_FALSE(agent.hasPath()) << "calculated, not followed";
  EXPECT_FALSE(agent.CalculatePath({10, 4}, path)) << "a target in the wall cannot be reached";
  // The failed call left the path of the earlier one in place, so callers must go by the return
  // value, not by the corners.
  EXPECT_EQ(path.corners, (std::vector<Vector2>{{2, 2}, {5, 2}}));
  EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
  // Unlike the point in the wall, this one is on the mesh, so the call succeeds and only the
  // status tells that the path ends early.
  ASSERT_TRUE(agent.CalculatePath({32, 2}, path));
  EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathPartial) << "the island: as near as can be walked";
}

TEST_F(NavMeshAgent2DTest, TheStuckToleranceIsTwiceTheLargerHalfSizeOfTheCollider) {
  struct Case {
    std::optional<Vector2> colliderSize;
    float tolerance;
  };
  // A collider of 0.6 by 1.6 has half sizes 0.3 and 0.8, and twice the larger is 1.6. Without a
  // collider the tolerance is 2.
  for (const Case& c : {Case{{}, 2.0f}, Case{Vector2{0.6f, 1.6f}, 1.6f}}) {
    SCOPED_TRACE(c.tolerance);
    // At x = 0 the agent's x below is itself the distance, so the boundary case is hit without
    // rounding.
    engine::SceneObject& walker = Walker({0, 4, 0});
    if (c.colliderSize) walker.AddComponent<engine::BoxCollider2D>().size(*c.colliderSize);
    auto& agent = Agent(walker);
    EXPECT_NEAR(agent.StuckTolerance(), c.tolerance, 1e-6f);
    agent.agent3D()->transform().position({agent.StuckTolerance(), 0, 4});
    EXPECT_FALSE(agent.IsStuck()) << "exactly the tolerance away is not stuck";
    agent.agent3D()->transform().position({agent.StuckTolerance() + 0.01f, 0, 4});
    EXPECT_TRUE(agent.IsStuck());
    world.DestroyImmediate(walker);
  }
}

TEST_F(NavMeshAgent2DTest, ADynamicWalkerHeldBackByAWallIsStoppedAndItsAgentPutBackUnderIt) {
  engine::SceneObject& walker = Walker({5, 2, 0});
  walker.AddComponent<engine::Rigidbody2D>().freezeRotation(true);
  walker.AddComponent<engine::CircleCollider2D>().radius(0.4f);
  auto& agent = Agent(walker);
  engine::LogCapture log;
  agent.SetDestination({9, 2});
  // The agent walks on through the crates, which stop only the body, until the gap between them
  // passes the tolerance. The loop ends at the first message, or after 40 frames (4 s) if none
  // comes.
  for (int i = 0; i < 40 && !log.Contains(engine::LogLevel::Info, "stopped agent"); ++i) Frames(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "stopped agent because of collision in 2D plane"), 1u);
  EXPECT_LT(walker.transform().position().x, 6.4f) << "the crate wall held it";
  EXPECT_FALSE(agent.hasPath());
  // The agent comes back to the walker, not the other way round.
  EXPECT_EQ(agent.truePosition(), Vector2(walker.transform().position()));
  Frames(5);
  EXPECT_FALSE(agent.IsStuck()) << "the agent stays under the walker";
  // Still one message after five more frames: the stop does not repeat once the agent is back in
  // place.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "stopped agent"), 1u);
}

}  // namespace
}  // namespace kv
