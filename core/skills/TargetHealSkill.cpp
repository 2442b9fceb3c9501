/*
 * Heals the caster's target or the caster itself, as two flags decide. CheckTarget stores the
 * corrected target on the caster; Apply heals whatever living target the caster then has without
 * looking at the flags, so the check has to come first.
 */
#include "core/skills/TargetHealSkill.h"

#include <typeinfo>

#include "core/entity/Entity.h"
#include "core/skills/SkillGeometry.h"
#include "engine/assets/Fields.h"

namespace kv {

Entity* TargetHealSkill::CorrectedTarget(Entity& caster) const {
  if (Entity* target = caster.target(); target && target != &caster && canHealOthers) {
    const Entity& other = *target;
    // Exact types are compared. A target of another type falls through to the caster itself, so
    // with canHealSelf set the skill becomes a self-heal.
    if (typeid(other) == typeid(caster)) return target;
  }
  return canHealSelf ? &caster : nullptr;
}

bool TargetHealSkill::CheckTarget(Entity& caster) const {
  // This replaces the caster's previous target. When neither flag yields anyone, the target
  // becomes null and the check fails.
  caster.target(CorrectedTarget(caster));
  const Entity* target = caster.target();
  return target && target->health() > 0;
}

bool TargetHealSkill::CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const {
  return SkillGeometry::CorrectedTargetInReach(caster, CorrectedTarget(caster), castRange.Get(skillLevel),
                                               destination);
}

bool TargetHealSkill::Apply(Entity& caster, int skillLevel, Entity*) const {
  Entity* target = caster.target();
  if (!target || target->health() <= 0) return false;
  Heal(caster, *target, skillLevel);
  return true;
}

void TargetHealSkill::Fields(engine::FieldVisitor& visitor) {
  HealSkill::Fields(visitor);
  visitor.Field("canHealSelf", canHealSelf);
  visitor.Field("canHealOthers", canHealOthers);
}

}  // namespace kv
