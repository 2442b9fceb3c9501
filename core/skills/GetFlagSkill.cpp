/*
 * Passes every caster through both checks, sets the destination to the caster's own position, and
 * has Apply report success untouched.
 */
#include "core/skills/GetFlagSkill.h"

#include "core/skills/SkillGeometry.h"

namespace kv {

bool GetFlagSkill::CheckTarget(Entity&) const { return true; }

bool GetFlagSkill::CheckDistance(Entity& caster, int, engine::Vector2& destination) const {
  return SkillGeometry::AtCaster(caster, destination);
}

bool GetFlagSkill::Apply(Entity&, int, Entity*) const { return true; }

}  // namespace kv
