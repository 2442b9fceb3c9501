/*
 * Puts box obstacles on a small baked ground and checks that carving ones cut the mesh while
 * others leave agents to steer round them. The tests set up components, let Frames advance the
 * manual clock and step the world, then read the outcome from NavMesh queries, the agent or the
 * obstacle. Carving follows a change only at such a step, so the frames between change and check
 * matter.
 */
#include "navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "navigation/NavMesh.h"
#include "navigation/NavMeshAgent.h"
#include "tests/platform/navigation/NavigationFixture.h"

namespace engine {
namespace {

class NavMeshObstacleTest : public NavigationTest {
 protected:
  NavMeshObstacle& Obstacle(Vector3 at, Vector3 size, bool carving) {
    SceneObject& object = world.CreateObject("obstacle");
    object.transform().position(at);
    auto& obstacle = object.AddComponent<NavMeshObstacle>();
    obstacle.size(size);
    obstacle.carving(carving);
    return obstacle;
  }
  // The radius is half a mesh cell, so a hit means mesh at the point itself, not at the rim of a
  // nearby hole.
  static bool OnMesh(Vector3 point) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(point, hit, 0.05f, NavMesh::AllAreas);
  }
};

TEST_F(NavMeshObstacleTest, ACarvingBoxCutsItsTurnedShapeOutOfTheMeshAndGivesItBack) {
  // Turned by 45 degrees about the vertical, the long side runs from (x, z) = (3, 7) to (7, 3).
  NavMeshObstacle& obstacle = Obstacle({5, 0, 5}, {6, 1, 1}, true);
  obstacle.transform().rotation(Quaternion::Euler(0, 45, 0));
  // This is 2.12 along the long axis from the centre, within its half length of 3. Unturned, or
  // turned the other way, the box would miss it.
  const Vector3 onTheLongSide{6.5f, 0, 3.5f};
  EXPECT_TRUE(OnMesh(onTheLongSide)) << "carving waits for the next frame";
  Frames(1);
  EXPECT_FALSE(OnMesh(onTheLongSide));
  // 0.45 * 1.414 = 0.64 from the long axis: past the half width of 0.5, but within 0.75 once the
  // agent radius of 0.25 is added.
  EXPECT_FALSE(OnMesh({5.45f, 0, 5.45f})) << "widened by the clearance";
  EXPECT_TRUE(OnMesh({6.5f, 0, 6.5f}));
  obstacle.carving(false);
  Frames(1);
  EXPECT_TRUE(OnMesh(onTheLongSide));
  obstacle.carving(true);
  Frames(1);
  obstacle.enabled(false);
  Frames(1);
  EXPECT_TRUE(OnMesh(onTheLongSide));
}

TEST_F(NavMeshObstacleTest, ACarvingThatClosesTheGapMakesTheWalkersPathStaleAndPartial) {
  for (bool autoRepath : {true, false}) {
    SCOPED_TRACE(autoRepath ? "auto repath" : "no repath");
    SceneObject& walker = world.CreateObject("walker");
    walker.transform().position({5, 0, 4});
    auto& agent = walker.AddComponent<NavMeshAgent>();
    agent.autoRepath(autoRepath);
    agent.SetDestination({15, 0, 4});
    Frames(3);
    // Spans z from 6 to 12: it overlaps the wall, which ends at 8, and crosses the strip above the
    // ground too, so no gap is left.
    NavMeshObstacle& door = Obstacle({10, 0, 9}, {1, 1, 6}, true);
    NavMesh::pathfindingIterationsPerFrame(1);  // so that a new search shows as pending
    Frames(1);
    EXPECT_TRUE(agent.isPathStale());
    EXPECT_EQ(agent.pathPending(), autoRepath);
    EXPECT_TRUE(agent.hasPath()) << "walking the part still valid meanwhile";
    NavMesh::pathfindingIterationsPerFrame(100);
    for (int i = 0; i < 300 && (agent.hasPath() || agent.pathPending()); ++i) Frames(1);
    EXPECT_LT(agent.transform().position().x, 10) << "the way across is shut";
    if (autoRepath) {
      EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
      EXPECT_FALSE(agent.isPathStale());
    }
    NavMeshPath across;
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 4}, {15, 0, 4}, NavMesh::AllAreas, across));
    EXPECT_EQ(across.status, NavMeshPathStatus::PathPartial);
    // Both go because the next pass makes its own pair; the frame after gives the carved ground
    // back.
    world.DestroyImmediate(door.sceneObject());
    world.DestroyImmediate(walker);
    Frames(1);
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 4}, {15, 0, 4}, NavMesh::AllAreas, across));
    EXPECT_EQ(across.status, NavMeshPathStatus::PathComplete) << "the way opens again with the door gone";
  }
}

TEST_F(NavMeshObstacleTest, AnObstacleReportsHowFastItsBoxMoves) {
  NavMeshObstacle& obstacle = Obstacle({2, 0, 2}, {1, 1, 1}, false);
  Frames(1);
  obstacle.transform().position({2.5f, 0, 1.5f});
  Frames(1);
  // 0.5 in a frame of 0.1 s is 5 per second.
  EXPECT_EQ(obstacle.velocity(), Vector3(5, 0, -5));
  Frames(1);
  EXPECT_EQ(obstacle.velocity(), Vector3::zero());
}

TEST_F(NavMeshObstacleTest, AgentsWithAvoidanceSteerRoundObstaclesInTheirWay) {
  Obstacle({5, 0, 2}, {1, 1, 1}, false);
  SceneObject& walker = world.CreateObject("walker");
  walker.transform().position({2, 0, 2});
  auto& agent = walker.AddComponent<NavMeshAgent>();
  agent.SetDestination({8, 0, 2});
  float furthestAside = 0;
  for (int i = 0; i < 100 && (agent.hasPath() || agent.pathPending()); ++i) {
    Frames(1);
    const Vector3 at = agent.transform().position();
    // Counts only level with the box, so a walker that never gets there leaves 0 and fails too.
    if (std::fabs(at.x - 5) < 0.5f) furthestAside = std::max(furthestAside, std::fabs(at.z - 2));
  }
  EXPECT_GT(furthestAside, 0.5f);
}

}  // namespace
}  // namespace engine
