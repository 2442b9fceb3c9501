/*
 * Checks ShapesOverlap against Box2D. Pairs with a circle are swept over many placements and
 * compared with b2TestOverlap, while box pairs are checked at a few hand-picked distances. Gap
 * serves to leave out placements too close to touching for the two answers to be comparable.
 */
#include <gtest/gtest.h>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>

#include "physics/ShapeOverlap.h"

namespace engine {
namespace {

b2CircleShape CircleShape(float radius, b2Vec2 center = {0, 0}) {
  b2CircleShape circle;
  circle.m_radius = radius;
  circle.m_p = center;
  return circle;
}

b2PolygonShape BoxShape(float halfWidth, float halfHeight) {
  b2PolygonShape box;
  // SetAsBox takes half sizes, so BoxShape(0.75, 0.5) is 1.5 wide and 1 high.
  box.SetAsBox(halfWidth, halfHeight);
  return box;
}

// The shapes' gap by Box2D's distance test, without their radii; the answers
// may differ in the last bits where the gap equals the radii.
float Gap(const b2Shape& a, const b2Transform& at, const b2Shape& b, const b2Transform& bt) {
  b2DistanceInput input;
  input.proxyA.Set(&a, 0);
  input.proxyB.Set(&b, 0);
  input.transformA = at;
  input.transformB = bt;
  // Radii are left out here and subtracted at the end, so shapes overlapping by their radii alone
  // give a negative gap instead of 0.
  input.useRadii = false;
  b2SimplexCache cache;
  // b2Distance reads the cache as a starting guess; a count of 0 marks it as empty and must be set
  // before the call.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance - (a.m_radius + b.m_radius);
}

// Every pair the direct answer covers, swept over positions and turns on both
// sides of touching, agrees with Box2D's own test.
TEST(ShapeOverlap, CirclesAgreeWithBoxTwoDsDistanceTest) {
  // One circle's centre lies off its own origin, so turning the transform moves it. Pairs are
  // listed in both orders because the circle may be either argument.
  const b2CircleShape small = CircleShape(0.4f), offset = CircleShape(1.5f, {0.5f, -0.25f});
  const b2PolygonShape box = BoxShape(0.75f, 0.5f), query = BoxShape(2.75f, 2.75f);
  const struct {
    const b2Shape& a;
    const b2Shape& b;
  } pairs[] = {{small, offset}, {small, box}, {box, small}, {query, offset}, {offset, query}};
  int compared = 0, overlapping = 0;
  for (const auto& pair : pairs)
    for (float x = -5; x <= 5; x += 0.173f)
      for (float y = -5; y <= 5; y += 0.191f)
        for (float turn : {0.0f, 0.7f, 2.3f}) {
          const b2Transform at({0.1f, -0.2f}, b2Rot(turn));
          const b2Transform bt({x, y}, b2Rot(turn * 0.5f));
          // Within 1e-4 of touching, rounding may tip either answer.
          if (std::fabs(Gap(pair.a, at, pair.b, bt)) < 1e-4f) continue;
          const bool expected = b2TestOverlap(&pair.a, 0, &pair.b, 0, at, bt);
          ASSERT_EQ(ShapesOverlap(pair.a, 0, at, pair.b, 0, bt), expected)
              << pair.a.GetType() << " against " << pair.b.GetType() << " at " << x << ", " << y << " turned " << turn;
          ++compared;
          overlapping += expected;
        }
  // Keeps the comparison meaningful: between 5 and 50 percent of the compared placements must
  // overlap.
  EXPECT_GT(overlapping, compared / 20) << "the sweep reaches both sides";
  EXPECT_LT(overlapping, compared / 2);
}

TEST(ShapeOverlap, BoxesGoThroughBoxTwoDsTest) {
  const b2PolygonShape a = BoxShape(1, 1), b = BoxShape(0.5f, 0.5f);
  const b2Transform at({0, 0}, b2Rot(0));
  // The half widths 1 and 0.5 meet at 1.5, so 1.4 overlaps and 1.6 does not. Turned by about 45
  // degrees, the small box reaches 0.707, and 1.707 exceeds 1.6.
  EXPECT_TRUE(ShapesOverlap(a, 0, at, b, 0, b2Transform({1.4f, 0}, b2Rot(0))));
  EXPECT_FALSE(ShapesOverlap(a, 0, at, b, 0, b2Transform({1.6f, 0}, b2Rot(0))));
  EXPECT_TRUE(ShapesOverlap(a, 0, at, b, 0, b2Transform({1.6f, 0}, b2Rot(0.785f)))) << "a corner turned towards it";
}

}  // namespace
}  // namespace engine
