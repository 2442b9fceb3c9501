/*
 * Holds the settings that colliders share and forwards changes to the scene's Physics2DWorld.
 * Enabling adds the collider there; body_ is set while it takes part, and a null body_ reduces a
 * setter to storing its value. bounds and ClosestPoint read the box and fixtures the world keeps
 * in the collider.
 */
#include "physics/Collider2D.h"

#include <box2d/b2_distance.h>

#include <limits>

#include "engine/assets/Fields.h"
#include "engine/scene/World.h"
#include "physics/Physics2DBody.h"
#include "physics/Physics2DWorld.h"

namespace engine {

void Collider2D::isTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider2D::offset(Vector2 value) {
  offset_ = value;
  ShapeChanged();
}

void Collider2D::Fields(FieldVisitor& visitor) {
  visitor.Field("isTrigger", isTrigger_);
  visitor.Field("offset", offset_);
}

void Collider2D::OnEnable() { world().Get<Physics2DWorld>().Add(*this); }

void Collider2D::OnDisable() {
  // The physics world's destructor nulls body_, so a collider disabled after that does not call
  // into it.
  if (body_) world().Get<Physics2DWorld>().Remove(*this);
}

void Collider2D::OnLayerChanged() {
  if (body_) world().Get<Physics2DWorld>().Relayer(*this);
}

void Collider2D::ShapeChanged() {
  if (body_) world().Get<Physics2DWorld>().Rebuild(*this);
}

Bounds Collider2D::bounds() const {
  if (!body_) return {};
  Bounds box = Bounds::FromMinMax(boundsMin_, boundsMax_);
  box.center.z = body_->z;
  return box;
}

Vector2 Collider2D::ClosestPoint(Vector2 position) const {
  b2Vec2 from = ToB2(position);
  b2Vec2 nearest = from;
  float best = std::numeric_limits<float>::infinity();
  for (const Piece& piece : pieces_) {
    const b2Fixture* fixture = piece.fixture;
    if (fixture->TestPoint(from)) return position;
    b2DistanceInput input;
    // A single point of radius 0, so the distance is measured from the position itself.
    input.proxyA.Set(&from, 1, 0);
    input.proxyB.Set(fixture->GetShape(), 0);
    input.transformA.SetIdentity();
    input.transformB = fixture->GetBody()->GetTransform();
    // A polygon's skin is no part of the collider; a circle's radius is.
    input.useRadii = fixture->GetType() == b2Shape::e_circle;
    b2SimplexCache cache;
    // Zero tells b2Distance that no earlier simplex exists to start from.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    if (output.distance < best) {
      best = output.distance;
      nearest = output.pointB;
    }
  }
  return ToVector2(nearest);
}

}  // namespace engine
