/*
 * Holds the shared bonus values of skills and puts them into tooltip text. ToolTip starts from the
 * base skill's text and replaces one placeholder after another with the value at the requested
 * level. Fields presents the same members to a visitor by name, after those of the base class.
 */
#include "core/skills/BonusSkill.h"

#include "core/definitions/Placeholders.h"
#include "core/support/TextFormat.h"

namespace kv {

std::string BonusSkill::ToolTip(int level, bool showRequirements) const {
  std::string tip = ScriptableSkill::ToolTip(level, showRequirements);
  Placeholders::Replace(tip, "{HEALTHMAXBONUS}", TextFormat::Integer(healthMaxBonus.Get(level)));
  Placeholders::Replace(tip, "{MANAMAXBONUS}", TextFormat::Integer(manaMaxBonus.Get(level)));
  Placeholders::Replace(tip, "{DAMAGEBONUS}", TextFormat::Integer(damageBonus.Get(level)));
  Placeholders::Replace(tip, "{DEFENSEBONUS}", TextFormat::Integer(defenseBonus.Get(level)));
  // Chances are stored as fractions and shown as percentages, so 0.25 reads as 25 percent.
  Placeholders::Replace(tip, "{BLOCKCHANCEBONUS}", Placeholders::Percent(blockChanceBonus.Get(level)));
  Placeholders::Replace(tip, "{CRITICALCHANCEBONUS}", Placeholders::Percent(criticalChanceBonus.Get(level)));
  // This is a share of maximum health, not an amount: 0.05 reads as 5 percent per second. The flat
  // healthPerSecondBonus is a separate value that gets no placeholder here.
  Placeholders::Replace(tip, "{HEALTHPERCENTPERSECONDBONUS}",
                        Placeholders::Percent(healthPercentPerSecondBonus.Get(level)));
  Placeholders::Replace(tip, "{MANAPERCENTPERSECONDBONUS}",
                        Placeholders::Percent(manaPercentPerSecondBonus.Get(level)));
  Placeholders::Replace(tip, "{SPEEDBONUS}", TextFormat::ShownFixed(speedBonus.Get(level), 2));
  return tip;
}

void BonusSkill::Fields(engine::FieldVisitor& visitor) {
  ScriptableSkill::Fields(visitor);
  visitor.Field("healthMaxBonus", healthMaxBonus);
  visitor.Field("manaMaxBonus", manaMaxBonus);
  visitor.Field("damageBonus", damageBonus);
  // Visited like the others, but ToolTip has no placeholder for it; the same goes for the other
  // Pct bonuses.
  visitor.Field("damagePctBonus", damagePctBonus);
  visitor.Field("defenseBonus", defenseBonus);
  visitor.Field("defensePctBonus", defensePctBonus);
  visitor.Field("attackPctBonus", attackPctBonus);
  visitor.Field("blockChanceBonus", blockChanceBonus);
  visitor.Field("criticalChanceBonus", criticalChanceBonus);
  visitor.Field("healthPercentPerSecondBonus", healthPercentPerSecondBonus);
  visitor.Field("manaPercentPerSecondBonus", manaPercentPerSecondBonus);
  visitor.Field("healthPerSecondBonus", healthPerSecondBonus);
  visitor.Field("healthPerSecondBonusStrenghtPct", healthPerSecondBonusStrenghtPct);
  visitor.Field("healthMaxPctBonus", healthMaxPctBonus);
  visitor.Field("speedBonus", speedBonus);
  // From here on the members are plain values instead of level tables, so they are the same at
  // every skill level.
  visitor.Field("bonusXP", bonusXP);
  visitor.Field("bonusDrop", bonusDrop);
  visitor.Field("bonusPetXP", bonusPetXP);
  visitor.Field("bonusGold", bonusGold);
  visitor.Field("bonusSize", bonusSize);
  visitor.Field("bonusNoPVP", bonusNoPVP);
  visitor.Field("freeze", freeze);
  visitor.Field("insensible", insensible);
  visitor.Field("castSkillPerSecond", castSkillPerSecond);
}

}  // namespace kv
