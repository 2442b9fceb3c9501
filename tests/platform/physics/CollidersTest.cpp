/*
 * Checks what colliders report about their own geometry: bounds, closest points, concave outlines,
 * malformed shapes and fields filled in from a template. Each test places colliders through the
 * shared fixture, changes something, and compares the result with coordinates worked out by hand.
 * A collider's own settings, such as offset or size, count at once, while a change made through a
 * transform is seen only after Frame or SyncTransforms. Most tests therefore step or sync between
 * a change and its check.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>

#include "PhysicsFixture.h"
#include "engine/runtime/Log.h"
#include "engine/assets/Template.h"
#include "physics/PhysicsTypes.h"
#include "physics/PolygonCollider2D.h"
#include "physics/Rigidbody2D.h"

namespace engine {
namespace {

// Compares within 1e-5 because rotation and scale leave rounding errors, but the z extent must be
// exactly 0, since a 2D collider has no thickness.
void ExpectBounds(const Collider2D& collider, Vector2 min, Vector2 max) {
  Bounds box = collider.bounds();
  EXPECT_NEAR(box.min().x, min.x, 1e-5f);
  EXPECT_NEAR(box.min().y, min.y, 1e-5f);
  EXPECT_NEAR(box.max().x, max.x, 1e-5f);
  EXPECT_NEAR(box.max().y, max.y, 1e-5f);
  EXPECT_EQ(box.extents.z, 0);
}

using Colliders = PhysicsTest;

TEST_F(Colliders, BoundsAreExactAndFollowOffsetRotationAndScale) {
  BoxCollider2D& box = Box("box", {3, 1}, {2, 1});
  ExpectBounds(box, {2, 0.5f}, {4, 1.5f});

  // The offset shifts the centre from (3, 1) to (4, 1) with no step in between; half of the 2 x 1
  // size on each side gives x 3..5 and y 0.5..1.5.
  box.offset({1, 0});
  ExpectBounds(box, {3, 0.5f}, {5, 1.5f});

  box.transform().localScale({2, 3, 1});
  box.transform().rotation(Quaternion::Euler(0, 0, 90));
  ExpectBounds(box, {3, 0.5f}, {5, 1.5f});  // seen at the next fixed step, as queries see it
  // One step applies scale and rotation together. The centre becomes (3, 1) + (0, 2) = (3, 3) and
  // the half sizes 1.5 and 2, hence x 1.5..4.5 and y 1..5.
  Frame();
  // Offset (1, 0) scaled to (2, 0) and turned to (0, 2); the 4 x 3 box turned to 3 x 4.
  ExpectBounds(box, {1.5f, 1}, {4.5f, 5});

  CircleCollider2D& circle = Circle("circle", {0, 0}, 1);
  // A circle stays a circle under uneven scale: the radius takes the larger factor by magnitude,
  // so 1 times max(|1|, |-2|) gives 2, and the negative sign does not matter.
  circle.transform().localScale({1, -2, 1});
  physics().SyncTransforms();
  ExpectBounds(circle, {-2, -2}, {2, 2});
}

// A collider below other objects is placed anew whenever anything on the way up
// changes, and only then; the sync reads no transform that did not change.
TEST_F(Colliders, AColliderFollowsEveryChangeOfItsAncestorsAndOfItsParentage) {
  struct Case {
    const char* what;
    // A plain function pointer suffices because the lambdas below capture nothing; each gets all
    // four transforms and touches at most one.
    void (*change)(Transform& grandparent, Transform& parent, Transform& child, Transform& elsewhere);
    Vector2 center;
  };
  // The centres are in world space and follow from the local poses: parent (0, 1) under
  // grandparent (2, 0), child (1, 0) under parent. Turning the parent by 90 degrees makes the
  // child's offset (0, 1), so (2, 1) becomes (2, 2). Doubling the grandparent gives (2, 0) + (0,
  // 2) + (2, 0) = (4, 2). Under "elsewhere" with its local pose kept, the child lands on (10, 1) +
  // (1, 0) = (11, 1).
  const Case cases[] = {
      {"nothing", [](Transform&, Transform&, Transform&, Transform&) {}, {3, 1}},
      {"the child moves", [](Transform&, Transform&, Transform& c, Transform&) { c.localPosition({1, -1, 0}); }, {3, 0}},
      {"the parent moves", [](Transform&, Transform& p, Transform&, Transform&) { p.localPosition({0, 2, 0}); }, {3, 2}},
      {"the grandparent moves", [](Transform& g, Transform&, Transform&, Transform&) { g.position({1, 0, 0}); }, {2, 1}},
      {"the parent turns", [](Transform&, Transform& p, Transform&, Transform&) { p.localRotation(Quaternion::Euler(0, 0, 90)); }, {2, 2}},
      {"the grandparent grows", [](Transform& g, Transform&, Transform&, Transform&) { g.localScale({2, 2, 1}); }, {4, 2}},
      {"a new parent, the pose kept", [](Transform&, Transform&, Transform& c, Transform& e) { c.SetParent(&e); }, {3, 1}},
      {"a new parent, the local pose kept", [](Transform&, Transform&, Transform& c, Transform& e) { c.SetParent(&e, false); }, {11, 1}},
      {"no parent, the local pose kept", [](Transform&, Transform&, Transform& c, Transform&) { c.SetParent(nullptr, false); }, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Transform& grandparent = Place("grandparent", {2, 0}).transform();
    Transform& parent = Place("parent", {2, 1}, &grandparent).transform();  // world (2, 1)
    Transform& elsewhere = Place("elsewhere", {10, 1}).transform();
    CircleCollider2D& circle = Place("child", {3, 1}, &parent).AddComponent<CircleCollider2D>();
    circle.radius(0.5f);
    // Settles the collider at its first place, so that the next frame has to notice the change
    // itself rather than place a new collider.
    Frame();
    c.change(grandparent, parent, circle.transform(), elsewhere);
    Frame();
    EXPECT_NEAR(circle.bounds().center.x, c.center.x, 1e-5f);
    EXPECT_NEAR(circle.bounds().center.y, c.center.y, 1e-5f);
    // Taken after the change has been applied; if the sync wrote poses back to unmoved transforms,
    // the version would rise during the idle frame.
    const std::uint64_t version = circle.transform().changeVersion();
    Frame();
    EXPECT_EQ(circle.transform().changeVersion(), version) << "a frame alone changes no pose";
    // Read before anything is destroyed, because the circle may go together with its ancestors.
    // Only in the last case does it hang under neither root, and then it has to be removed
    // separately.
    const bool loose = !circle.transform().parent();
    for (Transform* t : {&grandparent, &elsewhere}) world.DestroyImmediate(t->sceneObject());
    if (loose) world.DestroyImmediate(circle.sceneObject());
  }
}

TEST_F(Colliders, BoundsAreEmptyOutsideTheWorldAndCarryTheDepth) {
  BoxCollider2D& box = Box("box", {3, 1});
  box.transform().position({3, 1, 5});
  physics().SyncTransforms();
  EXPECT_EQ(box.bounds().center.z, 5);
  // Disabling the collider or deactivating its object empties the bounds immediately, without a
  // step.
  box.enabled(false);
  EXPECT_TRUE(Vector3::Identical(box.bounds().center, {}) && Vector3::Identical(box.bounds().extents, {}));
  box.enabled(true);
  box.sceneObject().SetActive(false);
  EXPECT_TRUE(Vector3::Identical(box.bounds().extents, {}));
}

TEST_F(Colliders, ClosestPointLiesOnTheShapeOrIsThePointInside) {
  BoxCollider2D& box = Box("box", {0, 0}, {2, 2});
  CircleCollider2D& circle = Circle("circle", {10, 0}, 1);
  // The box spans -1..1 on both axes, so (5, 0.5) is clamped to (1, 0.5) and (3, 3) to the corner
  // (1, 1). Points inside come back unchanged.
  const struct {
    Collider2D* collider;
    Vector2 from;
    Vector2 expected;
  } cases[] = {
      {&box, {5, 0.5f}, {1, 0.5f}},
      {&box, {3, 3}, {1, 1}},
      {&box, {0.2f, -0.3f}, {0.2f, -0.3f}},
      {&circle, {10, 5}, {10, 1}},
      {&circle, {10.5f, 0}, {10.5f, 0}},
  };
  for (const auto& c : cases) {
    Vector2 nearest = c.collider->ClosestPoint(c.from);
    EXPECT_NEAR(nearest.x, c.expected.x, 1e-4f) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(nearest.y, c.expected.y, 1e-4f) << c.from.x << "," << c.from.y;
  }
}

TEST_F(Colliders, AConcavePolygonCollidesOnlyWhereItIs) {
  // An L: the square (0..2, 0..2) without its upper right quarter.
  auto& polygon = Place("L", {0, 0}).AddComponent<PolygonCollider2D>();
  // The bounds cover the whole 2 x 2 square, notch included, so bounds alone cannot tell whether a
  // point touches the polygon.
  polygon.points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  ExpectBounds(polygon, {0, 0}, {2, 2});
  // Lies in the notch, 0.5 from both inner edges, so a radius of 0.1 reaches neither.
  EXPECT_EQ(physics().OverlapCircleAll({1.5f, 1.5f}, 0.1f, LayerMask::Everything()).size(), 0u);
  auto inside = physics().OverlapCircleAll({0.5f, 1.5f}, 0.1f, LayerMask::Everything());
  ASSERT_EQ(inside.size(), 1u);  // reported once though made of several pieces
  EXPECT_EQ(inside[0], &polygon);
  std::array<RaycastHit2D, 4> hits;
  // Enters through the left edge at x = 0 after a distance of 1; one hit is expected even if the
  // ray crosses several pieces.
  ASSERT_EQ(physics().Raycast({-1, 0.5f}, {1, 0}, hits, 10, LayerMask::Everything()), 1);
  EXPECT_FLOAT_EQ(hits[0].distance, 1);
}

TEST_F(Colliders, MalformedShapesTouchNothingAndSayWhy) {
  LogCapture log;
  // Three ways to have no usable area: zero width, points on one line and a negative radius. Each
  // must warn exactly once, before any step runs.
  BoxCollider2D& flat = Box("flat", {0, 0}, {0, 1});
  auto& line = Place("line", {0, 0}).AddComponent<PolygonCollider2D>();
  line.points({{0, 0}, {1, 1}, {2, 2}});
  CircleCollider2D& negative = Circle("negative", {0, 0}, -1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "too small or malformed"), 3u);
  EXPECT_EQ(physics().OverlapCircleAll({0, 0}, 5, LayerMask::Everything()).size(), 0u);

  // Only two of the three are given valid shapes; the line stays degenerate, so the same query
  // finds 2 and not 3.
  flat.size({1, 1});  // mended: it collides again
  negative.radius(1);
  EXPECT_EQ(physics().OverlapCircleAll({0, 0}, 5, LayerMask::Everything()).size(), 2u);
}

TEST_F(Colliders, TemplatesSetTheirFieldsByName) {
  RegisterPhysicsTypes();
  // The JSON library turns a braced list into an object when every element is a pair that starts
  // with a string; other lists, such as the size or the points, stay arrays.
  nlohmann::json document = {
      {"name", "Wall"},
      {"components",
       {{{"type", "BoxCollider2D"}, {"size", {4, 2}}, {"offset", {1, 0}}},
        {{"type", "CircleCollider2D"}, {"radius", 3}, {"isTrigger", true}},
        {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 0}, {0, 1}}}},
        {{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"freezeRotation", true}}}}};
  auto prototype = Template::Parse(document, "Wall.json");
  // The instance position adds to the box offset: centre (10, 0) + (1, 0) = (11, 0), and a size of
  // 4 x 2 gives x 9..13 and y -1..1.
  SceneObject& wall = world.Instantiate(*prototype, {10, 0, 0});
  ExpectBounds(*wall.GetComponent<BoxCollider2D>(), {9, -1}, {13, 1});
  EXPECT_TRUE(wall.GetComponent<CircleCollider2D>()->isTrigger());
  EXPECT_EQ(wall.GetComponent<PolygonCollider2D>()->points().size(), 3u);
  EXPECT_EQ(wall.GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_TRUE(wall.GetComponent<Rigidbody2D>()->freezeRotation());

  // Index 3 is the rigid body. An unknown enum name must fail while parsing, before anything is
  // instantiated.
  document["components"][3]["bodyType"] = "Floating";
  EXPECT_THROW(Template::Parse(document, "Wall.json"), AssetError);
}

}  // namespace
}  // namespace engine
