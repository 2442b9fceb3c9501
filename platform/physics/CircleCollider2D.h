#pragma once

#include "physics/Collider2D.h"

namespace engine {

// A circle of `radius` around the collider's offset. A non-uniform scale makes it
// no ellipse: the larger of the two scale factors scales the radius.
class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  void radius(float value);

  void Fields(FieldVisitor& visitor) override;
  void BuildShape(Vector2 scale, ColliderShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
