#pragma once

#include <cstddef>
#include <span>

#include "engine/math/Vector2.h"

namespace engine {

// Receives a collider's geometry as convex pieces, in the coordinates of its
// object with the object's scale applied (the object's rotation and position are
// the body's). Pieces too small or malformed to simulate are refused by the sink.
class ColliderShapeSink {
 public:
  static constexpr std::size_t kMaxPolygonPoints = 8;

  virtual ~ColliderShapeSink() = default;
  virtual void Circle(Vector2 center, float radius) = 0;
  // A convex polygon of 3 to kMaxPolygonPoints points, in either winding.
  virtual void ConvexPolygon(std::span<const Vector2> points) = 0;
};

}  // namespace engine
