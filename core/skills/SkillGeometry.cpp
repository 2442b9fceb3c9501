/*
 * Works out whether a caster is close enough and where it should go. Each reach rule writes
 * `destination` whether it returns true or false, and both target rules hand over to InReach once
 * they have a target to measure.
 */
#include "core/skills/SkillGeometry.h"

#include "core/entity/Entity.h"
#include "core/support/Extensions.h"
#include "core/support/Utils.h"
#include "engine/scene/Transform.h"
#include "physics/Collider2D.h"
#include "player/Player.h"

namespace kv::SkillGeometry {

engine::Vector2 PositionOf(const Entity& entity) {
  const engine::Vector3 position = entity.transform().position();
  return {position.x, position.y};
}

engine::Vector3 CentreOf(const Entity& entity) {
  const engine::Collider2D* collider = entity.collider.get();
  return collider ? collider->bounds().center : entity.transform().position();
}

engine::Vector2 FacingOf(const Entity& caster) {
  const engine::Vector2 facing = caster.lookDirection;
  // Checked before normalizing, as a NaN or infinite component would spread into the destination.
  // A facing of (3, 4) becomes (0.6, 0.8).
  return facing.IsFinite() ? facing.normalized() : engine::Vector2::zero();
}

bool AtCaster(const Entity& caster, engine::Vector2& destination) {
  destination = PositionOf(caster);
  return true;
}

bool InReach(const Entity& caster, const Entity& target, float range, engine::Vector2& destination) {
  const engine::Collider2D* casterCollider = caster.collider.get();
  const engine::Collider2D* targetCollider = target.collider.get();
  // One missing collider is enough to measure between positions, which is stricter: 5 units apart
  // with range 4 fails, while two circles of radius 1 would leave a gap of 3 and pass.
  if (!casterCollider || !targetCollider) {
    destination = PositionOf(target);
    return engine::Vector2::Distance(PositionOf(caster), destination) <= range;
  }
  destination = Extensions::ClosestPointOnBounds(*targetCollider, PositionOf(caster));
  return Utils::ClosestDistance(*casterCollider, *targetCollider) <= range;
}

bool TargetInReach(const Entity& caster, float range, engine::Vector2& destination) {
  // Comes before the target is looked at, so a player passes without one and `range` plays no
  // part. From (2, 3) facing (0, 5) the destination is (2, 4).
  if (dynamic_cast<const Player*>(&caster)) {
    destination = PositionOf(caster) + FacingOf(caster);
    return true;
  }
  if (const Entity* target = caster.target()) return InReach(caster, *target, range, destination);
  destination = PositionOf(caster);
  return false;
}

bool CorrectedTargetInReach(const Entity& caster, const Entity* corrected, float range,
                            engine::Vector2& destination) {
  // Measures the entity passed in, not caster.target(), which may be a different one.
  if (corrected) return InReach(caster, *corrected, range, destination);
  destination = PositionOf(caster);
  return false;
}

}  // namespace kv::SkillGeometry
