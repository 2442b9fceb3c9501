/*
 * Checks a cast on the caster's chosen target, first against an optional health ceiling, then for
 * reach; Apply leaves the target untouched.
 */
#include "core/skills/TargetDamageSkill.h"

#include "core/entity/Entity.h"
#include "core/skills/SkillGeometry.h"

namespace kv {

bool TargetDamageSkill::CheckTarget(Entity& caster) const {
  // From 1 upwards there is no ceiling, and even a caster without a target passes here.
  if (maxEnemyHealth >= 1) return true;
  const Entity* target = caster.target();
  if (!target) return false;
  const float distance =
      engine::Vector2::Distance(SkillGeometry::PositionOf(*target), SkillGeometry::PositionOf(caster));
  // This check receives no skill level, hence the range of level 1.
  if (distance > castRange.Get(1)) return false;
  // With maxEnemyHealth 0.25 the ceiling is 25: a target at 25 percent passes, one at 26 fails.
  return maxEnemyHealth * 100 >= static_cast<float>(target->healthPct.get());
}

bool TargetDamageSkill::CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const {
  return SkillGeometry::TargetInReach(caster, castRange.Get(skillLevel), destination);
}

bool TargetDamageSkill::Apply(Entity&, int, Entity*) const { return true; }

}  // namespace kv
