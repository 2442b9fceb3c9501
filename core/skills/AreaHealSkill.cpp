/*
 * Heals the living allies around the caster, choosing them all before the first heal and then
 * sending a heal number for each.
 */
#include "core/skills/AreaHealSkill.h"

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "core/entity/DamageType.h"
#include "core/entity/Entity.h"
#include "core/skills/SkillArea.h"
#include "core/skills/SkillGeometry.h"

namespace kv {

bool AreaHealSkill::CheckTarget(Entity& caster) const {
  caster.target(&caster);
  return true;
}

bool AreaHealSkill::CheckDistance(Entity& caster, int, engine::Vector2& destination) const {
  return SkillGeometry::AtCaster(caster, destination);
}

bool AreaHealSkill::Apply(Entity& caster, int skillLevel, Entity*) const {
  std::vector<Entity*> healed;
  for (Entity* entity :
       SkillArea::EntitiesInCircle(caster.world(), SkillGeometry::PositionOf(caster), castRange.Get(skillLevel))) {
    const Entity& other = *entity;
    // typeid compares the exact runtime class, so an entity of a class derived from the caster's
    // does not count as the same kind.
    if (entity->health() > 0 && typeid(other) == typeid(caster) && !caster.CanAttack(entity))
      healed.push_back(entity);
  }
  // The number sent is the skill's value at this level, the same for everyone and independent of
  // how much health each was missing.
  const std::int32_t amount = healsHealth.Get(skillLevel);
  for (Entity* entity : healed) {
    Heal(caster, *entity, skillLevel);
    Entity::rpcOnDamageReceived.Send(*entity, amount, DamageType::Heal);
  }
  return !healed.empty();
}

}  // namespace kv
