/*
 * Turns the cast down at both the target and the distance check, but still fills the destination
 * so that a caller can read it.
 */
#include "core/skills/PassiveSkill.h"

#include "core/entity/Entity.h"
#include "engine/scene/Transform.h"

namespace kv {

bool PassiveSkill::CheckTarget(Entity&) const { return false; }

bool PassiveSkill::CheckDistance(Entity& caster, int, engine::Vector2& destination) const {
  const engine::Vector3 position = caster.transform().position();
  destination = {position.x, position.y};
  return false;
}

bool PassiveSkill::Apply(Entity&, int, Entity*) const { return true; }

}  // namespace kv
