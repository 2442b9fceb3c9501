/*
 * Buffs the living entities around the caster in one pass of selection and one of giving, with no
 * need for a chosen target, since Apply ignores the one it is handed.
 */
#include "core/skills/AreaBuffSkill.h"

#include <vector>

#include "core/entity/Entity.h"
#include "core/skills/SkillArea.h"
#include "core/skills/SkillGeometry.h"
#include "engine/assets/Fields.h"
#include "player/Player.h"

namespace kv {

bool AreaBuffSkill::CheckTarget(Entity& caster) const {
  if (dynamic_cast<const Player*>(&caster)) caster.target(&caster);
  return true;
}

bool AreaBuffSkill::CheckDistance(Entity& caster, int, engine::Vector2& destination) const {
  return SkillGeometry::AtCaster(caster, destination);
}

bool AreaBuffSkill::Apply(Entity& caster, int skillLevel, Entity*) const {
  std::vector<Entity*> bearers;
  for (Entity* entity :
       SkillArea::EntitiesInCircle(caster.world(), SkillGeometry::PositionOf(caster), castRange.Get(skillLevel))) {
    if (entity->health() <= 0) continue;
    const bool attackable = caster.CanAttack(entity);
    // CanAttack alone separates enemies from allies. With both flags set everyone alive in range
    // qualifies; with neither, nobody does and Apply returns false.
    if ((enemy && attackable) || (ally && !attackable)) bearers.push_back(entity);
  }
  // Giving starts only after the selection is complete, so a new buff cannot affect who is
  // selected.
  for (Entity* bearer : bearers) Give(caster, *bearer, skillLevel);
  return !bearers.empty();
}

void AreaBuffSkill::Fields(engine::FieldVisitor& visitor) {
  BuffSkill::Fields(visitor);
  visitor.Field("ally", ally);
  visitor.Field("enemy", enemy);
}

}  // namespace kv
