#pragma once

#include <string>

#include "core/tables/LinearFloat.h"
#include "core/tables/LinearInt.h"
#include "core/skills/ScriptableSkill.h"

namespace kv {

// The bonuses that an active buff or a learned passive skill adds to its bearer.
class BonusSkill : public ScriptableSkill {
 public:
  LinearInt healthMaxBonus;
  LinearInt manaMaxBonus;
  LinearInt damageBonus;
  LinearInt damagePctBonus;
  LinearInt defenseBonus;
  LinearInt defensePctBonus;
  LinearInt attackPctBonus;
  // Fractions from 0 to 1.
  LinearFloat blockChanceBonus;
  LinearFloat criticalChanceBonus;
  // Share of the maximum regenerated per second.
  LinearFloat healthPercentPerSecondBonus;
  LinearFloat manaPercentPerSecondBonus;
  // Health added (negative: taken) per damage-over-time tick, and per point of the giver's strength.
  LinearInt healthPerSecondBonus;
  LinearFloat healthPerSecondBonusStrenghtPct;
  LinearInt healthMaxPctBonus;
  LinearFloat speedBonus;
  // Factors of experience, loot, pet experience and gold, and the bearer's size.
  float bonusXP = 0;
  float bonusDrop = 0;
  float bonusPetXP = 0;
  float bonusGold = 0;
  float bonusSize = 0;
  bool bonusNoPVP = false;
  // The bearer cannot act.
  bool freeze = false;
  bool insensible = false;
  // Applied by the bearer on each damage-over-time tick.
  const ScriptableSkill* castSkillPerSecond = nullptr;

  // Adds {HEALTHMAXBONUS}, {MANAMAXBONUS}, {DAMAGEBONUS}, {DEFENSEBONUS}; the
  // chances and regenerations in whole percent ({BLOCKCHANCEBONUS},
  // {CRITICALCHANCEBONUS}, {HEALTHPERCENTPERSECONDBONUS},
  // {MANAPERCENTPERSECONDBONUS}); {SPEEDBONUS} with two decimals.
  std::string ToolTip(int level, bool showRequirements) const override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
