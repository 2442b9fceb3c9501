#include <algorithm>
#include <cstdint>

#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "core/tables/SinglePrecision.h"
#include "core/tables/WholeNumber.h"
#include "player/Player.h"
#include "player/Ratio.h"

namespace kv {

std::int64_t Player::ExperienceMax(int level) {
  const float growth = SinglePrecision::Pow(1.1f, static_cast<float>(level));
  return WholeNumber::Truncate<std::int64_t>(growth * 100.0f);
}

void Player::experience(std::int64_t value) {
  if (ServerOnly<static_cast<void (Player::*)(std::int64_t)>(&Player::experience)>(world())) SetExperience(value);
}

void Player::SetExperience(std::int64_t value) {
  // A loss beyond the experience of the level takes levels back, each with its
  // honor and talent point, the loss carrying into the level below. Level 1 is
  // the floor. The talent point is taken even when spent (the count may go below
  // 0), so that winning the level back gives only what was taken.
  while (value < 0 && level > 1) {
    level = level - 1;
    honor = static_cast<std::uint16_t>(std::max(honor.get(), std::uint16_t{1}) - 1);
    talentPoint(talentPoint() - 1);
    value = WholeNumber::AddSaturated(value, experienceMax());
  }
  _experience = std::max<std::int64_t>(value, 0);
  for (std::int64_t need = experienceMax(); _experience >= need && level < maxLevel; need = experienceMax()) {
    _experience = _experience - need;
    level = level + 1;
    honor = static_cast<std::uint16_t>(honor + 1);
    talentPoint(talentPoint() + 1);
    // A level-up heals the living; it never raises the dead.
    if (health() > 0) Revive(1.0f);
    rpcLevelUp.Send(*this);
    Utils::InvokeMany<"OnLevelUp_">(this);
  }
  if (_experience > experienceMax()) _experience = experienceMax();
}

std::int64_t Player::CalculatePartyExperienceShare(std::int64_t total, int memberCount, float bonusPercentagePerMember,
                                                   int memberLevel, int killedLevel, int maxLevelDifference,
                                                   int lvlDiffStop) {
  if (memberCount < 1) return 0;
  const std::int64_t per = Ratio(total, memberCount).Ceiling();
  const std::int64_t balanced = BalanceExpReward(per, memberLevel, killedLevel, maxLevelDifference, lvlDiffStop);
  const std::int64_t perMember = Ratio::Millionths(bonusPercentagePerMember);
  const std::int64_t bonus =
      Ratio(Ratio::Wide{memberCount - 1} * perMember * balanced, Ratio::kUnit).Nearest();
  return WholeNumber::AddSaturated(balanced, bonus);
}

std::int64_t Player::BalanceExpReward(std::int64_t reward, int attackerLevel, int victimLevel, int maxLevelDifference,
                                      int lvlDiffStop) {
  const std::int64_t above = std::int64_t{victimLevel} - attackerLevel;
  if (above > lvlDiffStop || above < -std::int64_t{lvlDiffStop}) return 1;
  // Without a range there is nothing to balance by.
  if (maxLevelDifference < 1) return reward;
  const std::int64_t diff = std::clamp<std::int64_t>(above, -maxLevelDifference, maxLevelDifference);
  // (1 + diff / maxLevelDifference) * reward, exactly.
  return Ratio(Ratio::Wide{reward} * (maxLevelDifference + diff), maxLevelDifference).Nearest();
}

float Player::ExperiencePercent() const {
  const std::int64_t max = experienceMax();
  if (_experience.get() == 0 || max == 0) return 0;
  return static_cast<float>(_experience.get()) / static_cast<float>(max);
}

float Player::SeasonExperiencePercent() const {
  return static_cast<float>(experienceSeason() % 200) / 200.0f;
}

int Player::SeasonLevel() const {
  return WholeNumber::Truncate<int>(static_cast<float>(experienceSeason()) / 200.0f);
}

}  // namespace kv
