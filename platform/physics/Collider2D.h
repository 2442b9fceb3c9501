#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"
#include "engine/math/Vector2.h"
#include "physics/ColliderShapeSink.h"

class b2Fixture;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;
struct Physics2DBody;

// The base of the 2D colliders. While enabled on an active object the collider is
// part of its world's physics: it follows the object's position, z rotation and
// scale (as of the last fixed step or SyncTransforms), is found by queries on the
// object's layer, and, as a trigger, reports contacts to the components of both
// objects. The kinds give the geometry.
class Collider2D : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool value);
  Vector2 offset() const { return offset_; }
  void offset(Vector2 value);

  // The axis-aligned box around the collider where the physics world last placed
  // it; its centre's z is the object's and its z extent 0. Empty (all zero) while
  // the collider is not in the world (disabled, or its object inactive).
  Bounds bounds() const;
  // The point of the collider nearest to `position`: `position` itself when it lies
  // inside, or when the collider is not in the world.
  Vector2 ClosestPoint(Vector2 position) const;
  // The rigid body that moves the collider: the nearest enabled one on its object
  // or an ancestor, or none (the collider is then static). Looked up when the
  // collider, or a rigid body above it, enters or leaves the world.
  Rigidbody2D* attachedRigidbody() const { return attachedRigidbody_; }

  void Fields(FieldVisitor& visitor) override;
  // The geometry, with the object's scale applied; called when the collider enters
  // the world and when its shape or the object's scale changes.
  virtual void BuildShape(Vector2 scale, ColliderShapeSink& sink) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;
  // The kinds call this after their geometry changed.
  void ShapeChanged();

 private:
  friend class Physics2DWorld;

  bool isTrigger_ = false;
  Vector2 offset_;

  // Kept by the physics world while the collider is in it: its fixtures, each
  // with its entry in the world's query grid.
  struct Piece {
    b2Fixture* fixture;
    std::uint32_t gridEntry;
  };
  Physics2DBody* body_ = nullptr;
  std::vector<Piece> pieces_;
  Rigidbody2D* attachedRigidbody_ = nullptr;
  Vector2 boundsMin_;
  Vector2 boundsMax_;
  std::uint64_t queryStamp_ = 0;  // the last query that reported it, so it is reported once
  bool refusedShapeLogged_ = false;
};

}  // namespace engine
