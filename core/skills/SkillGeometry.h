#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace kv {

class Entity;

// Where skills aim: positions, the caster's facing and the reach rules that the
// skill kinds share.
namespace SkillGeometry {

// The entity's position reduced to its x and y.
engine::Vector2 PositionOf(const Entity& entity);
// The centre of the entity's collider bounds, where effects sit and projectiles
// fly; its position when it has no collider.
engine::Vector3 CentreOf(const Entity& entity);
// The caster's facing as a unit vector. It comes from the client with the
// use-skill command, so a zero or non-finite one is ignored: it gives zero, and
// nothing is placed off the caster.
engine::Vector2 FacingOf(const Entity& caster);

// The kinds that act where the caster stands: the destination is there; true.
bool AtCaster(const Entity& caster, engine::Vector2& destination);
// Whether the target stands within `range` of the caster, collider edge to
// collider edge; `destination` is the point of the target's collider nearest to
// the caster. Without colliders, positions stand in for them.
bool InReach(const Entity& caster, const Entity& target, float range, engine::Vector2& destination);
// The rule of the single-target kinds: a player is always close enough (it walks
// by itself; the destination is a step ahead); another caster reaches its target
// as InReach says; no target is never in reach.
bool TargetInReach(const Entity& caster, float range, engine::Vector2& destination);
// The rule of the buff and heal kinds that correct their target: InReach of the
// corrected target (the caster itself is at distance 0); none is never in reach.
bool CorrectedTargetInReach(const Entity& caster, const Entity* corrected, float range,
                            engine::Vector2& destination);

}  // namespace SkillGeometry
}  // namespace kv
