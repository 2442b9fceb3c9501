/*
 * Turns the level's table values into restored health and mana, and into tooltip text. Heal is
 * protected: a derived kind picks whom to heal and calls it for each, and it writes both values
 * before it shows the effect.
 */
#include "core/skills/HealSkill.h"

#include <cstdint>

#include "core/entity/Entity.h"
#include "core/skills/effects/OneTimeTargetSkillEffect.h"
#include "core/definitions/Placeholders.h"
#include "core/support/TextFormat.h"
#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"

namespace kv {

std::string HealSkill::ToolTip(int level, bool showRequirements) const {
  std::string tip = ScriptableSkill::ToolTip(level, showRequirements);
  Placeholders::Replace(tip, "{HEALSHEALTH}", TextFormat::Integer(healsHealth.Get(level)));
  Placeholders::Replace(tip, "{HEALSMANA}", TextFormat::Integer(healsMana.Get(level)));
  return tip;
}

void HealSkill::SpawnEffect(Entity& caster, Entity& spawnTarget) const {
  OneTimeTargetSkillEffect::Show(effect, caster, spawnTarget);
}

void HealSkill::Heal(Entity& caster, Entity& healed, int skillLevel) const {
  // The sum is made in 64 bits and then clamped to 32, so a large heal cannot wrap: 2147483600 +
  // 100 becomes 2147483647, not a negative health.
  healed.health(WholeNumber::Clamp<std::int32_t>(std::int64_t{healed.health()} + healsHealth.Get(skillLevel)));
  healed.mana(WholeNumber::Clamp<std::int32_t>(std::int64_t{healed.mana()} + healsMana.Get(skillLevel)));
  SpawnEffect(caster, healed);
}

void HealSkill::Fields(engine::FieldVisitor& visitor) {
  ScriptableSkill::Fields(visitor);
  visitor.Field("healsHealth", healsHealth);
  visitor.Field("healsMana", healsMana);
  visitor.Field("effect", effect);
}

}  // namespace kv
