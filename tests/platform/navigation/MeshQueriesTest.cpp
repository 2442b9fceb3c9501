/*
 * Asks the built mesh for nearest points, straight walks and paths, and checks both the answer and
 * what is left in the output argument. The expected numbers come from the fixture's ground, which
 * has a wall with a gap, a strip of area 3 beyond z = 10 and an island joined to nothing. A failed
 * sample or an unblocked ray clears the hit, while a failed path search leaves the path alone.
 */
#include "navigation/NavMesh.h"

#include <limits>

#include "tests/platform/navigation/NavigationFixture.h"

namespace engine {
namespace {

using MeshQueriesTest = NavigationTest;
// Area masks hold one bit per area, so this admits area 0 and nothing else.
constexpr int kGroundOnly = 1 << 0;

TEST_F(MeshQueriesTest, SamplePositionFindsTheNearestPointOnTheAreasAsked) {
  NavMeshHit hit;
  // The point is 3 above the ground but the range is 1: height does not count towards the
  // distance.
  ASSERT_TRUE(NavMesh::SamplePosition({5, 3, 5}, hit, 1, NavMesh::AllAreas));
  EXPECT_EQ(hit.position, Vector3(5, 0, 5)) << "a point on the mesh is its own nearest point, at height 0";
  EXPECT_FLOAT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.mask, kGroundOnly);

  ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 11}, hit, 1, NavMesh::AllAreas));
  EXPECT_EQ(hit.mask, 1 << 3);
  ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 11}, hit, 2, kGroundOnly));
  EXPECT_NEAR(hit.position.z, 10, 0.3f) << "without area 3 the ground's edge is nearest";
  EXPECT_EQ(hit.mask, kGroundOnly);

  // The hit still holds the previous answer here, so the zeros below prove that a miss resets it.
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, -5}, hit, 2, NavMesh::AllAreas));
  EXPECT_FALSE(hit.hit);
  EXPECT_EQ(hit.position, Vector3::zero());
  // The walkable edge near x = 9.25 is about 0.75 away, beyond the range of 0.5.
  EXPECT_FALSE(NavMesh::SamplePosition({10, 0, 4}, hit, 0.5f, NavMesh::AllAreas)) << "inside the wall";

  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  ASSERT_TRUE(NavMesh::SamplePosition({5, 0, -1e6f}, hit, kInfinity, NavMesh::AllAreas)) << "from afar, at any distance";
  EXPECT_NEAR(hit.position.z, 0.25f, 0.15f);
  // An infinite range is accepted, but NaN and negative ranges find nothing, even for a point that
  // lies on the mesh.
  const float nothing = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, nothing, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({nothing, 0, 5}, hit, 1, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, -1, NavMesh::AllAreas));
}

TEST_F(MeshQueriesTest, RaycastStopsAtWallsAndOutsideTheAreasAsked) {
  NavMeshHit hit;
  // True means that the ray was blocked, not that it arrived. The distance is 9.25 - 5 = 4.25, and
  // the normal points back towards the source.
  ASSERT_TRUE(NavMesh::Raycast({5, 0, 4}, {15, 0, 4}, hit, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, 9.25f, 0.15f) << "the wall's face less the clearance";
  EXPECT_NEAR(hit.position.z, 4, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.25f, 0.15f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_TRUE(hit.hit);

  EXPECT_FALSE(NavMesh::Raycast({5, 0, 9}, {15, 0, 9}, hit, NavMesh::AllAreas)) << "through the gap";
  EXPECT_FALSE(hit.hit);
  EXPECT_EQ(hit.position, Vector3::zero());

  EXPECT_FALSE(NavMesh::Raycast({5, 0, 9}, {5, 0, 11}, hit, NavMesh::AllAreas));
  // The same walk as above, now blocked at the border because area 3 is missing from the mask.
  EXPECT_TRUE(NavMesh::Raycast({5, 0, 9}, {5, 0, 11}, hit, kGroundOnly));

  ASSERT_TRUE(NavMesh::Raycast({5, 0, -5}, {5, 0, 5}, hit, NavMesh::AllAreas)) << "a source off the mesh walks nowhere";
  EXPECT_EQ(hit.position, Vector3(5, 0, -5));
  EXPECT_FLOAT_EQ(hit.distance, 0);
}

TEST_F(MeshQueriesTest, PathsGoRoundWallsAndEndNearestToWhatCannotBeReached) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 4}, {15, 0, 4}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_EQ(path.corners.front(), Vector3(5, 0, 4));
  EXPECT_EQ(path.corners.back(), Vector3(15, 0, 4));
  bool throughGap = false;
  for (const Vector3& corner : path.corners) {
    EXPECT_EQ(corner.y, 0);
    throughGap = throughGap || corner.z > 8;
  }
  EXPECT_TRUE(throughGap);

  // A partial path still returns true, so callers must read the status to learn whether the target
  // is reached.
  ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 4}, {32, 0, 2}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << "the island is joined to nothing";
  EXPECT_LT(path.corners.back().x, 20);

  // Copied so that the failed call can be shown to leave the earlier result untouched.
  const NavMeshPath before = path;
  EXPECT_FALSE(NavMesh::CalculatePath({5, 0, 4}, {10, 0, 4}, NavMesh::AllAreas, path)) << "a target in the wall";
  EXPECT_EQ(path.corners, before.corners);
  EXPECT_EQ(path.status, before.status);
}

TEST(MeshQueriesWithoutMesh, FindNothing) {
  World world("empty");
  // The NavMesh calls take no world; the scope makes this empty one current for them.
  World::Scope scope(world);
  NavMeshHit hit;
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
  // With no mesh the ray counts as blocked, just as from a source off the mesh.
  EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {1, 0, 1}, hit, NavMesh::AllAreas));
}

}  // namespace
}  // namespace engine
