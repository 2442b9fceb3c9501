#include "physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

constexpr float kTouching = 10 * b2_epsilon;

// The squared distance from a point to a segment.
float SegmentDistanceSquared(b2Vec2 p, b2Vec2 from, b2Vec2 to) {
  const b2Vec2 along = to - from;
  const float length = b2Dot(along, along);
  const float t = length > 0 ? std::clamp(b2Dot(p - from, along) / length, 0.0f, 1.0f) : 0.0f;
  return b2DistanceSquared(p, from + t * along);
}

// The distance from a point (in the polygon's frame) to the polygon's core: 0 inside.
float PolygonDistance(b2Vec2 p, const b2PolygonShape& polygon) {
  bool inside = true;
  for (int32 i = 0; i < polygon.m_count && inside; ++i)
    inside = b2Dot(polygon.m_normals[i], p - polygon.m_vertices[i]) <= 0;
  if (inside) return 0;
  float nearest = b2_maxFloat;
  for (int32 i = 0; i < polygon.m_count; ++i)
    nearest = std::min(nearest,
                       SegmentDistanceSquared(p, polygon.m_vertices[i], polygon.m_vertices[(i + 1) % polygon.m_count]));
  return std::sqrt(nearest);
}

// A circle (centre in world coordinates) against a circle or a polygon; none
// for any other shape.
std::optional<bool> CircleOverlaps(b2Vec2 center, float radius, const b2Shape& other, const b2Transform& at) {
  if (other.GetType() == b2Shape::e_circle) {
    const auto& circle = static_cast<const b2CircleShape&>(other);
    return b2Distance(center, b2Mul(at, circle.m_p)) - (radius + circle.m_radius) < kTouching;
  }
  if (other.GetType() == b2Shape::e_polygon) {
    const auto& polygon = static_cast<const b2PolygonShape&>(other);
    return PolygonDistance(b2MulT(at, center), polygon) - (radius + polygon.m_radius) < kTouching;
  }
  return std::nullopt;
}

}  // namespace

bool ShapesOverlap(const b2Shape& a, int32 childA, const b2Transform& at, const b2Shape& b, int32 childB,
                   const b2Transform& bt) {
  std::optional<bool> overlap;
  if (a.GetType() == b2Shape::e_circle) {
    const auto& circle = static_cast<const b2CircleShape&>(a);
    overlap = CircleOverlaps(b2Mul(at, circle.m_p), circle.m_radius, b, bt);
  } else if (b.GetType() == b2Shape::e_circle) {
    const auto& circle = static_cast<const b2CircleShape&>(b);
    overlap = CircleOverlaps(b2Mul(bt, circle.m_p), circle.m_radius, a, at);
  }
  return overlap ? *overlap : b2TestOverlap(&a, childA, &b, childB, at, bt);
}

}  // namespace engine
