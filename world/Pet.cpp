/*
 * Turns experience into levels and level into size. The experience setter spends points level by
 * level, announcing each rise to clients and to local hooks; it does not rescale the pet itself.
 */
#include "world/Pet.h"

#include <algorithm>

#include "core/skills/ScriptableSkill.h"
#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "engine/scene/Transform.h"
#include "player/Player.h"

namespace kv {

void Pet::UpdatePetScaling() {
  // Starting from scaleReference, not the current scale, keeps repeated calls from compounding:
  // level 50 always gives 1.5.
  const float growth = 1.0f + static_cast<float>(level.get()) * 0.01f;
  transform().localScale({scaleReference.x * growth, scaleReference.y * growth, 1});
}

void Pet::experience(std::int64_t value) {
  if (!ServerOnly<static_cast<void (Pet::*)(std::int64_t)>(&Pet::experience)>(world())) return;
  if (value <= _experience) {
    _experience = std::max<std::int64_t>(value, 0);
    return;
  }
  _experience = value;
  const Player* master = owner();
  // Without a resolved owner the limit is 0, which stops levelling.
  const std::int32_t ownerLevel = master ? master->level.get() : 0;
  while (_experience >= experienceMax() && level < maxLevel && level < ownerLevel) {
    // Subtract before raising the level, because experienceMax() depends on it. With thresholds
    // 100 and 110, 250 leaves 150, then 40.
    _experience -= experienceMax();
    level = level + 1;
    rpcLevelUp.Send(*this);
    Utils::InvokeMany(this, "OnLevelUp_");
  }
  _experience = std::min(_experience, experienceMax());
}

EntityState Pet::UpdateServer() { return stateId(); }

void Pet::UpdateClient() {}

void Pet::Fields(engine::FieldVisitor& visitor) {
  Summonable::Fields(visitor);
  visitor.Field("maxLevel", maxLevel);
  visitor.Field("_experienceMax", _experienceMax);
  visitor.Field("defendOwner", defendOwner);
  visitor.Field("skillBonus", skillBonus);
  visitor.Field("skillBonus2", skillBonus2);
  visitor.Field("levelMinSkillBonus2", levelMinSkillBonus2);
}

}  // namespace kv
