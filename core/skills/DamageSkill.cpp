/*
 * Supplies what damage skills share: the damage formula, the caster and target effects, the
 * tooltip and the fields. Derived skills call these parts from their own Apply. Nothing here deals
 * damage itself.
 */
#include "core/skills/DamageSkill.h"

#include "core/skills/BuffSkill.h"
#include "core/entity/Entity.h"
#include "core/skills/effects/OneTimeTargetSkillEffect.h"
#include "core/definitions/Placeholders.h"
#include "core/support/TextFormat.h"
#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"
#include "player/Player.h"

namespace kv {

// Adds a share of the caster's strength to the level's damage, then multiplies by the Sword bonus
// for players or by 1 for others. With damage 50, share 0.5, strength 20 and factor 1.5 this is
// 1.5 * (50 + 10) = 90.
std::int32_t DamageSkill::CalculateDamageSkill(int skillLevel, const Entity& caster) const {
  const auto* player = dynamic_cast<const Player*>(&caster);
  const float factor = player ? player->bonusSkill(ExperienceType::Sword) : 1.0f;
  const float fromStrength = damageStrenghtPct.Get(skillLevel) * static_cast<float>(caster.strength());
  return WholeNumber::Truncate<std::int32_t>(factor * (static_cast<float>(damage.Get(skillLevel)) + fromStrength));
}

void DamageSkill::SpawnEffectCaster(Entity& caster) const {
  OneTimeTargetSkillEffect::Show(effectCaster, caster, caster);
}

void DamageSkill::SpawnEffectTarget(Entity* target) const {
  // A null target is allowed and simply shows nothing.
  if (target) OneTimeTargetSkillEffect::Show(effectTarget, *target, *target);
}

std::string DamageSkill::ToolTip(int level, bool showRequirements) const {
  std::string tip = ScriptableSkill::ToolTip(level, showRequirements);
  // This is the table value alone, without the strength share or the player's factor.
  Placeholders::Replace(tip, "{DAMAGE}", TextFormat::Integer(damage.Get(level)));
  Placeholders::Replace(tip, "{STUNCHANCE}", Placeholders::Percent(stunChance.Get(level)));
  Placeholders::Replace(tip, "{STUNTIME}", TextFormat::ShownFixed(stunTime.Get(level), 1));
  return tip;
}

void DamageSkill::Fields(engine::FieldVisitor& visitor) {
  ScriptableSkill::Fields(visitor);
  visitor.Field("damage", damage);
  visitor.Field("damagePct", damagePct);
  visitor.Field("damageStrenghtPct", damageStrenghtPct);
  visitor.Field("stunChance", stunChance);
  visitor.Field("stunTime", stunTime);
  visitor.Field("applyBuffOnTarget", applyBuffOnTarget);
  visitor.Field("effectCaster", effectCaster);
  visitor.Field("effectTarget", effectTarget);
}

}  // namespace kv
