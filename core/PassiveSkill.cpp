/*
 * Keeps a passive skill from being cast: both checks refuse, and applying it does nothing yet
 * reports success.
 */
#include "core/PassiveSkill.h"

#include "core/Entity.h"
#include "platform/engine/Transform.h"

namespace kv {

bool PassiveSkill::CheckTarget(Entity&) const { return false; }

bool PassiveSkill::CheckDistance(Entity& caster, int, engine::Vector2& destination) const {
  const engine::Vector3 position = caster.transform().position();
  // The destination is filled even though the answer is no.
  destination = {position.x, position.y};
  return false;
}

bool PassiveSkill::Apply(Entity&, int, Entity*) const { return true; }

}  // namespace kv
