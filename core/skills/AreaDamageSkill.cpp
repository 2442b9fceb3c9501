/*
 * Strikes the attackable entities around the caster and can leave a lasting zone behind. Apply
 * first collects the victims, then deals the damage, and last calls LeaveZone, which runs even
 * when nobody was hit. No target is needed: CheckTarget accepts every caster and the circle is
 * centred on the caster's position.
 */
#include "core/skills/AreaDamageSkill.h"

#include <cstdint>
#include <vector>

#include "core/entity/Entity.h"
#include "core/skills/effects/GroundDamageSkillEffect.h"
#include "core/skills/SkillArea.h"
#include "core/skills/SkillGeometry.h"
#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"
#include "engine/scene/Transform.h"

namespace kv {

bool AreaDamageSkill::CheckTarget(Entity&) const { return true; }

bool AreaDamageSkill::CheckDistance(Entity& caster, int, engine::Vector2& destination) const {
  return SkillGeometry::AtCaster(caster, destination);
}

bool AreaDamageSkill::Apply(Entity& caster, int skillLevel, Entity*) const {
  SpawnEffectCaster(caster);
  const engine::Vector2 centre = SkillGeometry::PositionOf(caster);
  // Victims are gathered before any damage is dealt, so the effects of one hit cannot change who
  // else is selected.
  std::vector<Entity*> victims;
  for (Entity* entity : SkillArea::EntitiesInCircle(caster.world(), centre, castRange.Get(skillLevel)))
    if (entity->health() > 0 &&
        SkillArea::InLineOfSight(caster.world(), centre, SkillGeometry::PositionOf(*entity)) &&
        caster.CanAttack(entity))
      victims.push_back(entity);

  // The sum is made in 64 bits and then clamped, because two large 32-bit values could overflow if
  // added directly.
  const std::int32_t hit = WholeNumber::Clamp<std::int32_t>(std::int64_t{caster.damage()} + damage.Get(skillLevel));
  const float chance = stunChance.Get(skillLevel);
  const float duration = stunTime.Get(skillLevel);
  for (Entity* victim : victims) {
    // A positive damagePct replaces the flat hit altogether: at 0.25 a victim with 1000 maximum
    // health is dealt 250, whatever the caster's own damage.
    if (damagePct > 0)
      caster.DealDamageAt(victim,
                          WholeNumber::Truncate<std::int32_t>(damagePct * static_cast<float>(victim->healthMax())),
                          chance, duration, false, true);
    else
      caster.DealDamageAt(victim, hit, chance, duration, false, false);
  }
  LeaveZone(caster, skillLevel);
  return true;
}

void AreaDamageSkill::LeaveZone(Entity& caster, int skillLevel) const {
  if (!groundDamageSkillEffect) return;
  auto* zone = SkillEffect::Create<GroundDamageSkillEffect>(*groundDamageSkillEffect, caster.world(),
                                                            caster.transform().position(), &caster,
                                                            followCaster ? &caster : nullptr);
  if (!zone) return;
  // The zone gets the flat damage even when damagePct decided the direct hits. These values are
  // set before Spawn, so they are in place when the zone enters the world.
  zone->damage = WholeNumber::Clamp<std::int32_t>(std::int64_t{caster.damage()} + damage.Get(skillLevel));
  zone->range = castRange.Get(skillLevel);
  zone->time = groundDamageTime;
  zone->skillLevel = skillLevel;
  zone->Spawn();
}

void AreaDamageSkill::Fields(engine::FieldVisitor& visitor) {
  DamageSkill::Fields(visitor);
  visitor.Field("groundDamageSkillEffect", groundDamageSkillEffect);
  visitor.Field("groundDamageTime", groundDamageTime);
  visitor.Field("followCaster", followCaster);
}

}  // namespace kv
