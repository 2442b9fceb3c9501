/*
 * Places a rectangle by scaling the offset and half the size per axis and handing the sink four
 * corners. A new size goes through ShapeChanged, so a collider already in the world is rebuilt.
 */
#include "physics/BoxCollider2D.h"

#include <array>

#include "engine/assets/Fields.h"

namespace engine {

void BoxCollider2D::size(Vector2 value) {
  size_ = value;
  ShapeChanged();
}

void BoxCollider2D::Fields(FieldVisitor& visitor) {
  Collider2D::Fields(visitor);
  visitor.Field("size", size_);
}

void BoxCollider2D::BuildShape(Vector2 scale, ColliderShapeSink& sink) const {
  Vector2 center{offset().x * scale.x, offset().y * scale.y};
  // Size (2, 1) at scale (3, -1) gives half (3, -0.5); the negative only reverses the winding,
  // which the sink accepts.
  Vector2 half{size_.x * scale.x * 0.5f, size_.y * scale.y * 0.5f};
  std::array<Vector2, 4> corners{center + Vector2{-half.x, -half.y}, center + Vector2{half.x, -half.y},
                                 center + Vector2{half.x, half.y}, center + Vector2{-half.x, half.y}};
  sink.ConvexPolygon(corners);
}

}  // namespace engine
