// Depth sorting, the line-drawn circle, scenery that turns see-through in front
// of the local player, and the marker on a target aimed at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "physics/BoxCollider2D.h"
#include "player/presentation/CircleRenderer.h"
#include "player/presentation/SortByDepth.h"
#include "player/presentation/TargetFollower.h"
#include "player/presentation/TransparencyObject.h"
#include "render/drawables/LineRenderer.h"
#include "tests/player/MovementWorld.h"

namespace kv::test {
namespace {

using engine::Vector3;

class PresentationTest : public ::testing::Test {
 protected:
  void Frame() {
    clock.Advance(0.1);
    world.Step();
  }
  // The order of these three members matters: the world is built on the clock and the scope on the
  // world, and destruction runs the other way round.
  engine::ManualClock clock;
  engine::World world{"presentation", clock};
  engine::World::Scope scope{world};
};

// The order is the negated, rounded value of (y + offset) * precision, so a lower y gives a higher
// order and is drawn in front.
TEST_F(PresentationTest, LowerOnScreenSortsInFrontWithHalvesToEven) {
  struct Case {
    float y;
    int offset;
    int precision;
    int order;
  };
  // With precision 100, 1.234 becomes 123.4 and then -123. Ties go to the even number: 2.5 gives
  // -2 but 3.5 gives -4. Offset 1 and precision 2 turn 0.5 into -3. A result too large for an int
  // ends at the lowest int instead of overflowing.
  for (const Case c : {Case{1.234f, 0, 100, -123}, Case{-1.234f, 0, 100, 123}, Case{2.5f, 0, 1, -2},
                       Case{3.5f, 0, 1, -4}, Case{-2.5f, 0, 1, 2}, Case{0.5f, 1, 2, -3}, Case{1e12f, 0, 100, std::numeric_limits<int>::min()}}) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(SortByDepth::SortingOrder(c.y, c.offset, c.precision), c.order);
  }
  engine::SceneObject& object = world.CreateObject("sorted");
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  object.AddComponent<SortByDepth>().renderer = &sprite;
  object.transform().position({3, 1.234f, 0});
  // The component must reach the same number in a frame as the static function did, using its
  // default offset and precision.
  Frame();
  EXPECT_EQ(sprite.sortingOrder, -123);
}

TEST_F(PresentationTest, ACircleIsRebuiltOnlyWhenOneOfItsValuesChanges) {
  engine::SceneObject& object = world.CreateObject("circle");
  auto& line = object.AddComponent<engine::LineRenderer>();
  auto& circle = object.AddComponent<CircleRenderer>();
  // Four segments need five points, because the last repeats the first to close the ring. The
  // radius of 10 is the component's default.
  circle._segments = 4;
  circle._offset = 2;
  Frame();
  const std::vector<Vector3> ring = {{0, 10, 2}, {10, 0, 2}, {0, -10, 2}, {-10, 0, 2}, {0, 10, 2}};
  // Stops the test here if points are lacking, as the loop reads up to index 4.
  ASSERT_EQ(line.positionCount(), 5);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(line.GetPosition(k).x, ring[k].x, 1e-4);
    EXPECT_NEAR(line.GetPosition(k).y, ring[k].y, 1e-4);
    EXPECT_EQ(line.GetPosition(k).z, 2);
  }
  // The points are relative to the object, so the circle moves along with it.
  EXPECT_FALSE(line.useWorldSpace);
  // Point 1 lies at 90 degrees: the cosine puts x at 0, the offset 2 moves to y, and the sine puts
  // z at 10.
  circle._axis = CircleRenderer::Axis::Y;
  Frame();
  EXPECT_NEAR(line.GetPosition(1).x, 0, 1e-4) << "axis Y: (cos, offset, sin)";
  EXPECT_EQ(line.GetPosition(1).y, 2);
  EXPECT_NEAR(line.GetPosition(1).z, 10, 1e-4);
  circle._checkValuesChanged = false;
  circle._segments = 8;
  Frame();
  EXPECT_EQ(line.positionCount(), 5) << "unchecked values are not drawn";
  // Nothing but the flag changes, and still the ring grows to nine points: the values are compared
  // with those last drawn, so a change made while unchecked is not lost.
  circle._checkValuesChanged = true;
  Frame();
  EXPECT_EQ(line.positionCount(), 9);
  circle._segments = 0;
  Frame();
  EXPECT_EQ(line.positionCount(), 0) << "no segment, no ring (and no division by zero)";
}

// Alice's own client with scenery and walls of its own.
class LocalSceneryTest : public TwoWalkersTest {
 protected:
  engine::World& Client() { return worlds.clientWorld(0); }
  // A 2 x 2 sprite (32 pixels at 16 per unit, pivot centred) on the scenery layer.
  engine::SceneObject& Scenery(Vector3 at) {
    engine::World::Scope scope(Client());
    engine::SceneObject& object = Client().CreateObject("tree");
    object.layer(engine::Layers::NameToLayer("TransparencyObject"));
    object.transform().position(at);
    object.AddComponent<engine::SpriteRenderer>().sprite = &sprite_;
    object.AddComponent<engine::BoxCollider2D>().size({2, 2});
    object.AddComponent<TransparencyObject>();
    return object;
  }
  // A wall across the line from Alice (5, 5) to Bob (12, 5).
  engine::SceneObject& Wall(bool isStatic) {
    engine::World::Scope scope(Client());
    engine::SceneObject& object = Client().CreateObject("wall");
    object.isStatic(isStatic);
    // The collider spans x 7.75 to 8.25 and y 3 to 7, so the line at y = 5 runs through it.
    object.transform().position({8, 5, 0});
    object.AddComponent<engine::BoxCollider2D>().size({0.5f, 4});
    return object;
  }
  static engine::Color Tint(const engine::SceneObject& object) {
    return object.GetComponent<engine::SpriteRenderer>()->color;
  }

  // The string is built with its length, 33, because it contains zero bytes that would otherwise
  // end it early.
  void SetUp() override {
    // Only the header is read without a window.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x20\0\0\0\x20\x08\x06\0\0\0\0\0\0\0", 33);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // sprite is pointed at it.
    std::ofstream(engine::Resources::root() / "Scenery32.png", std::ios::binary) << png;
    engine::Resources::SetFile(sprite_, "Scenery32.png");
  }

 private:
  engine::Sprite sprite_;
};

TEST_F(LocalSceneryTest, SceneryTurnsSeeThroughWhileTheLocalPlayerStandsInsideItsSprite) {
  // This sprite covers x 4 to 6 and y 4.5 to 6.5, with Alice at (5, 5) inside. The other begins at
  // x = 6.5 and misses her.
  engine::SceneObject& over = Scenery({5, 5.5f, 0});
  engine::SceneObject& beside = Scenery({7.5f, 5, 0});
  // Two steps make 0.2 s, short of the first check; the next two reach 0.4 s and pass it.
  worlds.Step(2);
  EXPECT_EQ(Tint(over), engine::Color::white()) << "checked every 0.3 s";
  worlds.Step(2);
  EXPECT_EQ(Tint(over), engine::Color::FromColor32({255, 255, 255, 125}));
  EXPECT_TRUE(over.GetComponent<TransparencyObject>()->isTransparent);
  EXPECT_EQ(Tint(beside), engine::Color::white()) << "near, but the player is not inside it";
  {
    engine::World::Scope scope(Client());
    // Moving the tree has the same effect as moving the player: it now covers y 7 to 9.
    over.transform().position({5, 8, 0});
  }
  worlds.Step();
  EXPECT_EQ(Tint(over), engine::Color::white()) << "opaque again once the player is out";
  EXPECT_FALSE(over.GetComponent<TransparencyObject>()->isTransparent);
}

TEST_F(LocalSceneryTest, TheMarkerGoesWhenTheTargetIsOutOfRangeBehindAWallOrDead) {
  struct Case {
    const char* what;
    float distanceMax;
    int wall;  // 0 none, 1 a static wall, 2 a collider that is no scenery
    bool kept;
  };
  // Alice and Bob stand 7 units apart, within a range of 10 and beyond one of 5. The last two
  // cases differ only in the collider being static, which decides whether it blocks the view.
  for (const Case c : {Case{"in range", 10, 0, true}, Case{"beyond the range", 5, 0, false},
                       Case{"behind a wall", 10, 1, false}, Case{"behind a moving thing", 10, 2, true}}) {
    SCOPED_TRACE(c.what);
    engine::SceneObject* wall = c.wall ? &Wall(c.wall == 1) : nullptr;
    // The Ref turns false once its object is destroyed, which is how the test learns that the
    // marker is gone.
    engine::Ref<engine::SceneObject> marker;
    {
      engine::World::Scope scope(Client());
      marker = &Client().CreateObject("marker");
      auto& follower = marker->AddComponent<TargetFollower>();
      follower.target = &worlds.On(0, *bob);
      follower.distanceMax = c.distanceMax;
    }
    worlds.Step();
    EXPECT_EQ(static_cast<bool>(marker), c.kept);
    if (marker) {
      // A marker that is kept must also have moved onto the target.
      EXPECT_EQ(MovementWorlds::At(*marker->GetComponent<TargetFollower>()), engine::Vector2(12, 5));
    }
    engine::World::Scope scope(Client());
    // Clears what is left, so that one case's wall does not stand in the next one's line of sight.
    if (wall) Client().DestroyImmediate(*wall);
    if (marker) Client().DestroyImmediate(*marker);
  }
  engine::Ref<engine::SceneObject> marker;
  {
    engine::World::Scope scope(Client());
    marker = &Client().CreateObject("marker");
    auto& follower = marker->AddComponent<TargetFollower>();
    follower.target = &worlds.On(0, *bob);
    follower.distanceMax = 10;
  }
  worlds.Step();
  // The marker must still exist before Bob dies, or its absence afterwards would prove nothing.
  ASSERT_TRUE(marker);
  {
    engine::World::Scope scope(worlds.serverWorld);
    bob->health(0);
  }
  // The death happens on the server, so it needs time to reach Alice's client before the follower
  // there can react.
  worlds.Step(2);
  EXPECT_FALSE(marker) << "a dead target keeps no marker";
}

}  // namespace
}  // namespace kv::test
