/*
 * Tests the hidden 3D box that stands in for a 2D obstacle, and the mesh queries and path finder
 * setting that go with it. An obstacle copies its object's pose to the box as frames pass, with
 * (x, y) becoming (x, z). A carving box cuts the mesh, which the queries then report in 2D
 * coordinates.
 */
#include "player/NavMeshObstacle2D.h"

#include "navigation/NavMesh.h"
#include "player/NavMesh2D.h"
#include "player/NavMeshPathfindingIterationsPerFrame.h"
#include "tests/player/WalkerScene.h"

namespace kv {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

using NavMeshObstacle2DTest = WalkerTest;

TEST_F(NavMeshObstacle2DTest, TheHiddenObstacleFollowsTheObjectsBoxPlaceTurnAndScale) {
  engine::SceneObject& crate = Walker({4, 6, 0});
  crate.SetActive(false);
  auto& obstacle = crate.AddComponent<NavMeshObstacle2D>();
  // Set while inactive, so that activation is what turns it back into a box.
  obstacle.shape = NavMeshObstacleShape::Capsule;
  crate.SetActive(true);
  EXPECT_EQ(obstacle.shape, NavMeshObstacleShape::Box) << "a 2D obstacle is always a box";
  engine::SceneObject* hidden = world.FindObject("NAVIGATION2D_OBSTACLE");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->transform().parent(), nullptr);
  EXPECT_EQ(hidden->transform().position(), Vector3(4, 0, 6));

  obstacle.center = {0.5f, -1};
  obstacle.size = {2, 3};
  obstacle.carve = true;
  crate.transform().localScale({2, 3, 1});
  crate.transform().rotation(Quaternion::Euler(0, 0, 30));
  crate.transform().position({5, 7, 2});
  // The changes above reach the 3D box only when a frame runs.
  Frames(1);
  engine::NavMeshObstacle& box = *obstacle.obstacle3D();
  EXPECT_TRUE(box.carving());
  EXPECT_EQ(box.center(), Vector3(0.5f, 0, -1));
  // The missing third dimension is filled with 1, here for the size and below for the scale.
  EXPECT_EQ(box.size(), Vector3(2, 1, 3));
  EXPECT_EQ(hidden->transform().localScale(), Vector3(2, 1, 3));
  // Angles are read back in the range 0 to 360, so -30 appears as 330.
  EXPECT_NEAR(hidden->transform().rotation().eulerAngles().y, 330, 1e-3f) << "a turn by -30 about the vertical";
  EXPECT_EQ(hidden->transform().position(), Vector3(5, 0, 7));

  crate.transform().position({6, 7, 0});
  Frames(2);
  EXPECT_EQ(obstacle.velocity(), Vector2(10, 0)) << "1 unit in the frame of 0.1 s";

  obstacle.enabled(false);
  EXPECT_FALSE(box.enabled());
  world.Destroy(crate);
  Frames(1);
  EXPECT_EQ(world.FindObject("NAVIGATION2D_OBSTACLE"), nullptr);
}

TEST_F(NavMeshObstacle2DTest, ACarvingObstacleShutsTheGap) {
  // With size 1 by 2 the door covers x 9.5 to 10.5 and y 8.5 to 10.5, across the ray at y = 9.
  engine::SceneObject& door = Walker({10, 9.5f, 0});
  auto& obstacle = door.AddComponent<NavMeshObstacle2D>();
  obstacle.size = {1, 2};
  obstacle.carve = true;
  Frames(2);
  NavMeshHit2D hit;
  EXPECT_TRUE(NavMesh2D::Raycast({5, 9}, {15, 9}, hit, NavMesh2D::AllAreas));
  EXPECT_NEAR(hit.position.x, 9.25f, 0.15f);
  EXPECT_NEAR(hit.position.y, 9, 1e-3f);
}

TEST_F(NavMeshObstacle2DTest, TheMeshQueriesAnswerInThePlane) {
  NavMeshHit2D hit;
  ASSERT_TRUE(NavMesh2D::Raycast({5, 4}, {15, 4}, hit, NavMesh2D::AllAreas));
  EXPECT_NEAR(hit.position.x, 9.25f, 0.15f);
  EXPECT_NEAR(hit.position.y, 4, 1e-3f);
  // The normal points back towards the start of the ray, which runs along +x.
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.25f, 0.15f);
  EXPECT_TRUE(hit.hit);
  EXPECT_FALSE(NavMesh2D::Raycast({5, 4}, {8, 2}, hit, NavMesh2D::AllAreas));
  // A miss clears what the earlier hit left in the same object.
  EXPECT_EQ(hit.position, Vector2::zero());
  EXPECT_FALSE(hit.hit);

  // This point lies in the gap that the carving test shuts; here it is open.
  ASSERT_TRUE(NavMesh2D::SamplePosition({10, 9}, hit, 0.1f, NavMesh2D::AllAreas));
  EXPECT_EQ(hit.position, Vector2(10, 9));
  EXPECT_EQ(hit.mask, 1);
  EXPECT_FALSE(NavMesh2D::SamplePosition({25, 2}, hit, 4, NavMesh2D::AllAreas));
  EXPECT_EQ(hit.mask, 0);
}

TEST_F(NavMeshObstacle2DTest, TheSceneSetsThePathFindersIterationsAndSaysSo) {
  engine::LogCapture log;
  engine::SceneObject& settings = world.CreateObject("More settings");
  // Kept inactive until the value is set, because it is applied on activation.
  settings.SetActive(false);
  settings.AddComponent<NavMeshPathfindingIterationsPerFrame>().iterations = 7;
  settings.SetActive(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Setting NavMesh Pathfinding Iterations Per Frame from 100 to 7"));
  EXPECT_EQ(engine::NavMesh::pathfindingIterationsPerFrame(), 7);
}

}  // namespace
}  // namespace kv
