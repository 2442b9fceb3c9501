/*
 * Heals the living entities around the caster that have its exact type and that it cannot attack.
 * The caster becomes its own target, so no other target has to be chosen first.
 */
#include "core/AreaHealSkill.h"

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "core/DamageType.h"
#include "core/Entity.h"
#include "core/SkillArea.h"
#include "core/SkillGeometry.h"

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
    // typeid compares the dynamic types, so an entity of a class derived from the caster's is left
    // out too.
    if (entity->health() > 0 && typeid(other) == typeid(caster) && !caster.CanAttack(entity))
      healed.push_back(entity);
  }
  const std::int32_t amount = healsHealth.Get(skillLevel);
  for (Entity* entity : healed) {
    Heal(caster, *entity, skillLevel);
    // Announces the skill's amount for this level, not the health each target gained.
    Entity::rpcOnDamageReceived.Send(*entity, amount, DamageType::Heal);
  }
  return !healed.empty();
}

}  // namespace kv
