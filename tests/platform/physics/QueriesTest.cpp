/*
 * Checks the overlap, ray and pointer queries of Physics2D against a known row of colliders on the
 * x axis. SetUp builds the row, each test may add, move or hide colliders, and the results are
 * reduced to object names for comparison. Overlap results are compared as sorted sets, ray hits in
 * the order they were returned. The last tests repeat the checks with huge coordinates and with
 * crowds that come and go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "physics/Physics2D.h"

namespace engine {
namespace {

std::vector<std::string> Names(std::span<Collider2D* const> found) {
  std::vector<std::string> names;
  for (Collider2D* c : found) names.push_back(c->name());
  // Sorted so that the tests do not depend on the order in which overlaps are reported.
  std::sort(names.begin(), names.end());
  return names;
}

// Left unsorted, unlike the overload above, because the order of ray hits is part of what is
// tested.
std::vector<std::string> Names(std::span<const RaycastHit2D> hits) {
  std::vector<std::string> names;
  for (const RaycastHit2D& hit : hits) names.push_back(hit.collider->name());
  return names;
}

using NameList = std::vector<std::string>;

class Queries : public PhysicsTest {
 protected:
  void SetUp() override {
    Layers::Define(10, "GuildFlag");
    // All are one unit wide and adjoin along x: near 1.5..2.5, ignored 2.5..3.5, middle 3.5..4.5,
    // flag 4.5..5.5, far 5.5..6.5. The distances expected below follow from these edges.
    Box("near", {2, 0});
    Circle("middle", {4, 0});
    Box("far", {6, 0});
    Box("ignored", {3, 0}).sceneObject().layer(Layers::kIgnoreRaycast);
    Box("flag", {5, 0}).sceneObject().layer(10);
  }
};

TEST_F(Queries, OverlapsHonourTheLayerMaskAndDefaultToAllButIgnoreRaycast) {
  const struct {
    LayerMask mask;
    NameList expected;
  } cases[] = {
      {LayerMask::DefaultRaycastLayers(), {"far", "flag", "middle", "near"}},
      {LayerMask::Everything(), {"far", "flag", "ignored", "middle", "near"}},
      {LayerMask{~LayerMask::GetMask({"GuildFlag"}).value}, {"far", "ignored", "middle", "near"}},
      {LayerMask{}, {}},
  };
  for (const auto& c : cases) {
    // Radius 2.6 around x = 4 reaches 1.4..6.6 and so touches all five; the box 5.2 wide covers
    // the same span, leaving the mask alone to decide.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 2.6f, c.mask)), c.expected) << c.mask.value;
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({4, 0}, {5.2f, 1}, 0, c.mask)), c.expected) << c.mask.value;
  }
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 2.6f)), cases[0].expected);
}

TEST_F(Queries, ALayerChangeCountsAtOnce) {
  // No step or sync follows, unlike after a move: the layer must be honoured by the very next
  // query.
  world.FindObject("near")->layer(Layers::kIgnoreRaycast);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({2, 0}, 0.1f)), NameList{});
}

TEST_F(Queries, BoxesTurnByTheirAngle) {
  // A thin box along x misses "middle" at (4, 0) when it stands upright beside it.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({4, 1.2f}, {0.2f, 2}, 0)), NameList{"middle"});
  // Turned by 90 degrees the box covers x 3..5 and y 1.1..1.3, above the circle's top at 0.5;
  // upright it reached down to y 0.2.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({4, 1.2f}, {0.2f, 2}, 90)), NameList{});
}

TEST_F(Queries, BuffersTakeWhatFitsAndEachColliderOnce) {
  std::array<Collider2D*, 2> two{};
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({4, 0}, 10, two), 2);
  EXPECT_NE(two[0], two[1]);
  std::array<Collider2D*, 10> ten{};
  int count = Physics2D::OverlapCircleNonAlloc({4, 0}, 10, ten, LayerMask::Everything());
  // Only the first count entries may be read: the rest of the buffer is still null, and Names
  // dereferences each pointer.
  EXPECT_EQ(Names(std::span(ten.data(), static_cast<std::size_t>(count))),
            (NameList{"far", "flag", "ignored", "middle", "near"}));
  // An empty buffer is valid and yields 0, although colliders lie in the box.
  EXPECT_EQ(Physics2D::OverlapBoxNonAlloc({4, 0}, {1, 1}, 0, std::span<Collider2D*>{}), 0);
}

TEST_F(Queries, InactiveAndDisabledCollidersAreNeverFound) {
  world.FindObject("near")->SetActive(false);
  world.FindObject("far")->GetComponent<BoxCollider2D>()->enabled(false);
  SceneObject& parent = Place("parent", {4, 3});
  // The child and its collider are not switched off themselves; the inactive parent alone must
  // hide them.
  Place("child", {4, 3}, &parent.transform()).AddComponent<CircleCollider2D>();
  parent.SetActive(false);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 10)), (NameList{"flag", "middle"}));
}

TEST_F(Queries, TriggersAreFoundUnlessTurnedOff) {
  Circle("zone", {4, 0}, 0.2f).isTrigger(true);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 0.1f)), (NameList{"middle", "zone"}));
  // The setting governs overlaps and rays alike: "zone" disappears from both queries below,
  // although the ray passes through it.
  Physics2D::queriesHitTriggers(false);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 0.1f)), (NameList{"middle"}));
  std::array<RaycastHit2D, 10> hits;
  EXPECT_EQ(Names(std::span(hits.data(), static_cast<std::size_t>(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits)))),
            (NameList{"near", "middle", "flag", "far"}));
}

TEST_F(Queries, RaysReportNearestFirstWithinTheirLength) {
  std::array<RaycastHit2D, 10> hits;
  // The length limit is measured to the near edge: 3.6 reaches "middle" at 3.5 but not "flag" at
  // 4.5, and 1.4 stops short of "near" at 1.5. At y = 1 the ray passes above everything, as the
  // tops are at 0.5.
  const struct {
    Vector2 origin;
    Vector2 direction;
    float distance;
    NameList expected;
  } cases[] = {
      {{0, 0}, {1, 0}, Physics2D::kInfinity, {"near", "middle", "flag", "far"}},
      {{9, 0}, {-3, 0}, Physics2D::kInfinity, {"far", "flag", "middle", "near"}},
      {{0, 0}, {1, 0}, 3.6f, {"near", "middle"}},
      {{0, 0}, {1, 0}, 1.4f, {}},
      {{0, 1}, {1, 0}, 10, {}},
      {{4, 0}, {1, 0}, 10, {"middle", "flag", "far"}},  // starts inside "middle"
  };
  for (const auto& c : cases) {
    int count = Physics2D::RaycastNonAlloc(c.origin, c.direction, hits, c.distance);
    EXPECT_EQ(Names(std::span(hits.data(), static_cast<std::size_t>(count))), c.expected)
        << c.origin.x << " towards " << c.direction.x << " for " << c.distance;
  }
  // The direction's length must not affect distances: with (2, 0) the first hit is still at 1.5,
  // not 0.75.
  Physics2D::RaycastNonAlloc({0, 0}, {2, 0}, hits);
  EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
  EXPECT_FLOAT_EQ(hits[0].point.x, 1.5f);
  EXPECT_FLOAT_EQ(hits[0].normal.x, -1);
  EXPECT_FLOAT_EQ(hits[1].distance, 3.5f);
  Physics2D::RaycastNonAlloc({4, 0}, {1, 0}, hits);
  EXPECT_EQ(hits[0].distance, 0);  // where it started, inside "middle"
}

TEST_F(Queries, AFullBufferKeepsTheNearestHits) {
  std::array<RaycastHit2D, 2> two;
  // Four colliders lie on the ray but only two fit. From x = 9 the nearest faces are far at 6.5
  // and flag at 5.5, and these must be the ones kept.
  ASSERT_EQ(Physics2D::RaycastNonAlloc({9, 0}, {-1, 0}, two), 2);
  EXPECT_EQ(Names(two), (NameList{"far", "flag"}));
  RaycastHit2D first = Physics2D::Raycast({9, 0}, {-1, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first.collider->name(), "far");
  // A length of 2 ends at x = 7, before the first face at 6.5.
  EXPECT_FALSE(Physics2D::Raycast({9, 0}, {-1, 0}, 2));
}

TEST_F(Queries, APointerRayPicksWhatLiesUnderItNearestPlaneFirst) {
  // Puts the circle one unit nearer to the ray's origin than "middle". The depth is changed
  // through the transform, hence the sync.
  Circle("front", {4, 0}, 0.2f).transform().position({4, 0, -1});
  physics().SyncTransforms();
  Ray down({4, 0, -10}, {0, 0, 1});
  RaycastHit2D hit = Physics2D::GetRayIntersection(down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "front");
  // Measured along the ray to the collider's own plane, from z = -10 to z = -1; a limit of 5 would
  // end at z = -5 and find nothing.
  EXPECT_FLOAT_EQ(hit.distance, 9);
  EXPECT_EQ(Physics2D::GetRayIntersection(down, 5).collider, nullptr);
  EXPECT_EQ(Physics2D::GetRayIntersection(Ray({4, 0, 10}, {0, 0, 1})).collider, nullptr);  // behind it
  EXPECT_EQ(Physics2D::GetRayIntersection(Ray({4, 2, -10}, {0, 0, 1})).collider, nullptr);
  // A slanted ray crosses z = 0 at (2, 0).
  RaycastHit2D slanted = Physics2D::GetRayIntersection(Ray({-8, 0, -10}, {1, 0, 1}));
  ASSERT_TRUE(slanted);
  EXPECT_EQ(slanted.collider->name(), "near");
  EXPECT_NEAR(slanted.point.x, 2, 1e-4f);
}

TEST_F(Queries, QueriesSeeMovesFromTheNextFixedStepOrASync) {
  Transform& near = world.FindObject("near")->transform();
  near.position({2, 10, 0});
  // The move is not visible yet, so the new place is still empty.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({2, 10}, 0.1f)), NameList{});
  Frame();
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({2, 10}, 0.1f)), NameList{"near"});
  near.position({2, 20, 0});
  Physics2D::SyncTransforms();
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({2, 20}, 0.1f)), NameList{"near"});
}

// Whatever the size of the colliders and of the query, and however many there
// are, each is found where it is and once.
TEST_F(Queries, LargeCollidersHugeQueriesAndCrowdsAreEachFoundOnce) {
  // Spans x -30..30 and y 70..130. The query at (-31, 69) with radius 1 misses because the corner
  // is about 1.41 away, although the two bounding boxes touch there.
  Box("floor", {0, 100}, {60, 60});
  Circle("distant", {1e9f, 0}, 1);
  constexpr int kCrowd = 1500;
  // Fills a grid of 50 columns and 30 rows, 2 apart. Number 51 has column 1 and row 1, which puts
  // it at (202, 2).
  for (int i = 0; i < kCrowd; ++i) Circle("crowd" + std::to_string(i), {200 + (i % 50) * 2.0f, (i / 50) * 2.0f}, 0.4f);
  const NameList floor{"floor"};
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({10, 110}, 1)), floor);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({-29.9f, 70.1f}, 0.05f)), floor) << "its corner";
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({-31, 69}, 1)), NameList{});
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1e9f, 0.5f}, 0.1f)), NameList{"distant"});
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1e9f, 3}, 0.1f)), NameList{});
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({202, 2}, 0.1f)), NameList{"crowd51"});

  const std::vector<Collider2D*> everything = Physics2D::OverlapCircleAll({0, 0}, 2e9f, LayerMask::Everything());
  NameList names = Names(everything);
  EXPECT_EQ(names.size(), 5u + 2u + kCrowd);
  // Finds duplicates only because Names has sorted the list, which makes equal names neighbours.
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  // Covers x 199..299 and y -1..59, the whole grid with its radii and nothing else.
  EXPECT_EQ(Physics2D::OverlapBoxAll({249, 29}, {100, 60}, 0).size(), static_cast<std::size_t>(kCrowd));
}

// Colliders leaving in any order and new ones taking their room, many at a
// time: each is found where it is, once, and the gone ones nowhere.
TEST_F(Queries, CollidersComingAndGoingInCrowdsAreFoundWhereTheyAre) {
  std::vector<CircleCollider2D*> crowd;
  const auto at = [](int i) { return Vector2{100 + (i % 40) * 2.0f, (i / 40) * 2.0f}; };
  for (int i = 0; i < 400; ++i) crowd.push_back(&Circle("crowd" + std::to_string(i), at(i), 0.4f));
  // Leaves every third pointer dangling until the next loop replaces it, so crowd must not be read
  // in between.
  for (int i = 0; i < 400; i += 3) world.DestroyImmediate(crowd[static_cast<std::size_t>(i)]->sceneObject());
  for (int i = 0; i < 400; i += 3) crowd[static_cast<std::size_t>(i)] = &Circle("new" + std::to_string(i), at(i), 0.4f);
  // Moves these up by 1, halfway to the next row; with radius 0.4 they still touch no neighbour.
  // The frame afterwards makes the moves visible to queries.
  for (int i = 1; i < 400; i += 7) crowd[static_cast<std::size_t>(i)]->transform().position({at(i).x, at(i).y + 1, 0});
  Frame();
  for (int i = 0; i < 400; ++i) {
    const std::string name = (i % 3 == 0 ? "new" : "crowd") + std::to_string(i);
    const Vector2 place = i % 7 == 1 ? Vector2{at(i).x, at(i).y + 1} : at(i);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll(place, 0.1f)), NameList{name});
  }
  EXPECT_EQ(Physics2D::OverlapBoxAll({139, 19}, {80, 40}, 0).size(), 400u);
}

}  // namespace
}  // namespace engine
