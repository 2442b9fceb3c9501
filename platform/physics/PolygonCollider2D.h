#pragma once

#include <vector>

#include "physics/Collider2D.h"

namespace engine {

// A simple polygon (convex or not) through `points`, moved by the collider's
// offset. A concave one is cut into triangles for the simulation.
class PolygonCollider2D final : public Collider2D {
 public:
  // Longer outlines are refused with a log line: cutting them up costs too much.
  static constexpr std::size_t kMaxPoints = 1024;

  const std::vector<Vector2>& points() const { return points_; }
  void points(std::vector<Vector2> value);

  void Fields(FieldVisitor& visitor) override;
  void BuildShape(Vector2 scale, ColliderShapeSink& sink) const override;

 private:
  std::vector<Vector2> points_;
};

}  // namespace engine
