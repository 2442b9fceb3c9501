/*
 * Checks the Utils and Extensions helpers that measure distances, test lines of sight and cast
 * rays, using real colliders in a small world. Each test on the fixture builds its own scene,
 * mostly through Box, and compares results worked out from the positions and sizes. Where
 * transforms are moved after their collider was added, SyncTransforms is called before the
 * queries. The last test needs no world and looks at a layer mask.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/GameTypes.h"
#include "core/support/Extensions.h"
#include "core/support/Utils.h"
#include "engine/scene/World.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Physics2D.h"

namespace kv {
namespace {

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::SceneObject;
using engine::Vector2;

class PhysicsUtils : public ::testing::Test {
 protected:
  // The position is the centre of the box, so the default size reaches 0.5 to each side. Static
  // objects are the ones that block sight.
  BoxCollider2D& Box(const std::string& name, Vector2 position, Vector2 size = {1, 1}, bool isStatic = false) {
    SceneObject& object = world.CreateObject(name);
    object.transform().position(position);
    object.isStatic(isStatic);
    BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
    box.size(size);
    return box;
  }

  engine::ManualClock clock;
  engine::World world{"utils", clock};
  engine::World::Scope scope{world};
};

// The first pair has facing edges at 0.5 and 2.5, which gives 2. In the diagonal case the gaps are
// 2 and 3, hence the root of 4 + 9. Overlapping or touching boxes give 0, never a negative
// distance.
TEST_F(PhysicsUtils, ClosestDistanceMeasuresBetweenTheEdgesOfTheBounds) {
  const struct {
    Vector2 a, sizeA, b, sizeB;
    float expected;
  } cases[] = {
      {{0, 0}, {1, 1}, {3, 0}, {1, 1}, 2},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {1, 1}, 0},
      {{0, 0}, {1, 1}, {1, 0}, {1, 1}, 0},  // touching
      {{0, 0}, {1, 1}, {3, 4}, {1, 1}, std::sqrt(13.0f)},
      {{0, 0}, {10, 1}, {7, 0}, {1, 1}, 1.5f},  // a large object is reached at its edge
  };
  for (const auto& c : cases) {
    Collider2D& a = Box("a", c.a, c.sizeA);
    Collider2D& b = Box("b", c.b, c.sizeB);
    EXPECT_FLOAT_EQ(Utils::ClosestDistance(a, b), c.expected) << c.b.x << "," << c.b.y;
    EXPECT_FLOAT_EQ(Utils::ClosestDistance(b, a), c.expected) << c.b.x << "," << c.b.y;
    world.DestroyImmediate(a.sceneObject());
    world.DestroyImmediate(b.sceneObject());
  }
}

TEST_F(PhysicsUtils, ClosestPointOnBoundsClampsToTheBox) {
  // Spans 0 to 2 on both axes. A point outside is clamped on each axis separately, and a point
  // inside comes back unchanged.
  BoxCollider2D& box = Box("box", {1, 1}, {2, 2});
  EXPECT_EQ(Extensions::ClosestPointOnBounds(box, {5, 1.5f}), Vector2(2, 1.5f));
  EXPECT_EQ(Extensions::ClosestPointOnBounds(box, {-3, -3}), Vector2(0, 0));
  EXPECT_EQ(Extensions::ClosestPointOnBounds(box, {0.5f, 1.5f}), Vector2(0.5f, 1.5f));
}

TEST_F(PhysicsUtils, OnlyStaticCollidersBlockTheLineOfSight) {
  EXPECT_TRUE(Utils::InLineofSight({0, 0}, {10, 0}));
  Box("walker", {5, 0});
  EXPECT_TRUE(Utils::InLineofSight({0, 0}, {10, 0}));
  // Covers x 6.5 to 7.5 and y -0.5 to 0.5, so a line that ends at x = 6 or runs at y = 2 does not
  // touch it.
  Box("wall", {7, 0}, {1, 1}, true);
  EXPECT_FALSE(Utils::InLineofSight({0, 0}, {10, 0}));
  EXPECT_FALSE(Utils::InLineofSight({10, 0}, {0, 0}));
  EXPECT_TRUE(Utils::InLineofSight({0, 0}, {6, 0}));  // the wall lies beyond the target
  EXPECT_TRUE(Utils::InLineofSight({0, 2}, {10, 2}));
}

// The circles have their centres from x = 1 to 3.49, so all 250 are met before the wall's edge at
// 6.5. The near wall covers 0.4 to 0.6, ahead of the first circle's edge at 0.9, and so is among
// the hits looked at.
TEST_F(PhysicsUtils, AWallBehindTheFirst250HitsIsNotSeen) {
  for (int i = 0; i < 250; ++i) {
    auto& circle = world.CreateObject("crowd").AddComponent<engine::CircleCollider2D>();
    circle.radius(0.1f);
    circle.transform().position({1 + i * 0.01f, 0});
  }
  // The circles were moved after their colliders were added, so physics has to take over the new
  // positions before the query.
  engine::Physics2D::SyncTransforms();
  Box("wall", {7, 0}, {1, 1}, true);
  EXPECT_TRUE(Utils::InLineofSight({0, 0}, {10, 0}));
  Box("near wall", {0.5f, 0}, {0.2f, 1}, true);
  EXPECT_FALSE(Utils::InLineofSight({0, 0}, {10, 0}));
}

// Player, weapon and hidden child get different layers, so the checks at the end show that each
// one keeps its own layer after the casts, the inactive child included.
TEST_F(PhysicsUtils, Raycast2DWithoutLooksPastTheObjectAndItsChildren) {
  SceneObject& player = Box("player", {0, 0}).sceneObject();
  player.layer(8);
  SceneObject& weapon = world.CreateObject("weapon", &player.transform());
  weapon.layer(9);
  weapon.AddComponent<engine::CircleCollider2D>().radius(2);
  SceneObject& hidden = world.CreateObject("hidden", &weapon.transform());
  hidden.layer(11);
  hidden.SetActive(false);
  Box("item", {0, 0}).transform().position({0, 0, 1});  // behind the player, seen from the camera
  engine::Physics2D::SyncTransforms();

  engine::Ray pointer({0, 0, -10}, {0, 0, 1});
  // Makes sure that the scene is a real obstacle: the ray starts at z = -10 and meets the player
  // or weapon at z = 0 before the item at z = 1.
  ASSERT_TRUE(engine::Physics2D::GetRayIntersection(pointer));
  EXPECT_NE(engine::Physics2D::GetRayIntersection(pointer).collider->name(), "item");
  engine::RaycastHit2D hit = Utils::Raycast2DWithout(pointer, player);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "item");
  // Nothing lies at x = 50, and a miss converts to false.
  EXPECT_FALSE(Utils::Raycast2DWithout(engine::Ray({50, 0, -10}, {0, 0, 1}), player));
  EXPECT_EQ(player.layer(), 8);
  EXPECT_EQ(weapon.layer(), 9);
  EXPECT_EQ(hidden.layer(), 11);
}

// The expected mask has every bit set except bit 10. Giving layer 10 another name afterwards does
// not change it, because the mask is not worked out again.
TEST(LayerCombat, IsEveryLayerButGuildFlagComputedOnce) {
  RegisterGameTypes();
  EXPECT_EQ(Utils::layerCombat().value, ~(1u << 10));
  engine::Layers::Define(10, "Renamed");
  EXPECT_EQ(Utils::layerCombat().value, ~(1u << 10));
  // Puts the name back, since layer names are not tied to this test and would stay changed for
  // later ones.
  engine::Layers::Define(10, "GuildFlag");
}

}  // namespace
}  // namespace kv
