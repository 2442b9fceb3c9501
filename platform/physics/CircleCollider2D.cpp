/*
 * Hands the sink one circle, its centre scaled per axis but its radius by a single factor.
 */
#include "physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"

namespace engine {

void CircleCollider2D::radius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CircleCollider2D::Fields(FieldVisitor& visitor) {
  Collider2D::Fields(visitor);
  visitor.Field("radius", radius_);
}

void CircleCollider2D::BuildShape(Vector2 scale, ColliderShapeSink& sink) const {
  // Scale (-2, 1) gives factor 2; fabs keeps mirroring from turning the radius negative.
  float factor = std::max(std::fabs(scale.x), std::fabs(scale.y));
  sink.Circle({offset().x * scale.x, offset().y * scale.y}, radius_ * factor);
}

}  // namespace engine
