/*
 * Chooses whom a buff goes to from the caster's target and three flags, then gives it. CheckTarget
 * writes the corrected target back to the caster, and Apply reads that target without correcting
 * it again, so the check must come first unless a specific target is passed. CheckDistance works
 * the correction out afresh and does not store it.
 */
#include "core/skills/TargetBuffSkill.h"

#include <cstdint>
#include <typeinfo>

#include "core/entity/Entity.h"
#include "core/skills/SkillGeometry.h"
#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"

namespace kv {

Entity* TargetBuffSkill::CorrectedTarget(Entity& caster) const {
  if (Entity* target = caster.target(); target && target != &caster) {
    const Entity& other = *target;
    // The exact runtime types are compared. A target of the caster's own type is decided by
    // canBuffOthers alone and never gets to the enemy branch, even if the caster may attack it.
    if (typeid(other) == typeid(caster)) {
      if (canBuffOthers) return target;
    } else if (canBuffEnemies && caster.CanAttack(target)) {
      return target;
    }
  }
  return canBuffSelf ? &caster : nullptr;
}

bool TargetBuffSkill::CheckTarget(Entity& caster) const {
  caster.target(CorrectedTarget(caster));
  const Entity* target = caster.target();
  return target && target->health() > 0;
}

bool TargetBuffSkill::CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const {
  return SkillGeometry::CorrectedTargetInReach(caster, CorrectedTarget(caster), castRange.Get(skillLevel),
                                               destination);
}

bool TargetBuffSkill::Apply(Entity& caster, int skillLevel, Entity* specificTarget) const {
  Entity* bearer = specificTarget ? specificTarget : caster.target();
  // A specific target is accepted even at zero health; only the caster's own target has to live.
  if (!bearer || (!specificTarget && bearer->health() <= 0)) return false;
  const bool growsHealth = healthMaxPctBonus.Get(skillLevel) > 0;
  const int healthMaxBefore = bearer->healthMax();
  // Taken before Give, which may raise the maximum. At 50 of 100 the ratio is 0.5; if the maximum
  // becomes 150, health is set to 75. A ratio of 0 leaves health alone.
  const float ratio =
      growsHealth && healthMaxBefore > 0 ? static_cast<float>(bearer->health()) / static_cast<float>(healthMaxBefore)
                                         : 0.0f;
  Give(caster, *bearer, skillLevel);
  if (ratio > 0)
    bearer->health(WholeNumber::Truncate<std::int32_t>(ratio * static_cast<float>(bearer->healthMax())));
  return true;
}

void TargetBuffSkill::Fields(engine::FieldVisitor& visitor) {
  BuffSkill::Fields(visitor);
  visitor.Field("canBuffSelf", canBuffSelf);
  visitor.Field("canBuffOthers", canBuffOthers);
  visitor.Field("canBuffEnemies", canBuffEnemies);
}

}  // namespace kv
