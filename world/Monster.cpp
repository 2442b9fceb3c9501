/*
 * Derives a kill's experience from the two levels, then adjusts it for the player's buff.
 */
#include "world/Monster.h"

#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"
#include "player/Player.h"

namespace kv {

std::int64_t Monster::RewardExperience(int levelPlayer, int levelMonster) const {
  // Widening to 64 bits keeps the subtraction from overflowing; a gap of exactly 10 still pays.
  if (std::int64_t{levelPlayer} - levelMonster > 10) return 0;
  if (levelPlayer >= 20) return 3;
  // Level 10 gives 3 + (-0.5 + 1) * 7 = 6.5, cut to 6.
  return WholeNumber::Truncate<std::int64_t>(3.0f + (static_cast<float>(levelPlayer) / -20.0f + 1.0f) * 7.0f);
}

std::int64_t Monster::RewardExperience(const Player& player, int level) const {
  const std::int64_t reward = RewardExperience(player.level, level);
  // An index of -1 means no such buff.
  return player.GetBuffIndexByName("XPBonus") != -1 ? reward * 2 : reward;
}

EntityState Monster::UpdateServer() { return stateId(); }

void Monster::UpdateClient() {}

void Monster::Fields(engine::FieldVisitor& visitor) {
  Entity::Fields(visitor);
  visitor.Field("rewardExperience", rewardExperience);
  visitor.Field("isGuard", isGuard);
}

}  // namespace kv
