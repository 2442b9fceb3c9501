/*
 * Strikes whatever the caster may attack in a square ahead of it. No target is needed: both checks
 * pass for every caster, and Apply finds the victims itself from position and facing.
 */
#include "core/skills/SlashDamageSkill.h"

#include <cstdint>

#include "core/entity/Entity.h"
#include "core/skills/SkillArea.h"
#include "core/skills/SkillGeometry.h"
#include "core/tables/WholeNumber.h"

namespace kv {

bool SlashDamageSkill::CheckTarget(Entity&) const { return true; }

bool SlashDamageSkill::CheckDistance(Entity& caster, int, engine::Vector2& destination) const {
  destination = SkillGeometry::PositionOf(caster) + SkillGeometry::FacingOf(caster);
  return true;
}

bool SlashDamageSkill::Apply(Entity& caster, int skillLevel, Entity*) const {
  const float range = castRange.Get(skillLevel);
  const engine::Vector2 facing = SkillGeometry::FacingOf(caster);
  // With range 2 and facing (1, 0) the centre lies 1 - 0.5 = 0.5 ahead and the side is 2.5, so the
  // square runs from 0.75 behind the caster to 1.75 ahead.
  const engine::Vector2 centre = SkillGeometry::PositionOf(caster) + facing * (range / 2) - facing * 0.5f;
  // Added in 64 bits and then clamped, so a large sum stops at the 32-bit limit instead of
  // overflowing.
  const std::int32_t hit = WholeNumber::Clamp<std::int32_t>(std::int64_t{caster.damage()} + damage.Get(skillLevel));
  bool hitSomething = false;
  for (Entity* entity : SkillArea::EntitiesInBox(caster.world(), centre, {range + 0.5f, range + 0.5f})) {
    if (!caster.CanAttack(entity)) continue;
    caster.DealDamageAt(entity, hit, 0, 0, false, false);
    hitSomething = true;
  }
  return hitSomething;
}

}  // namespace kv
