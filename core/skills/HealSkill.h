#pragma once

#include <string>

#include "core/tables/LinearInt.h"
#include "core/skills/ScriptableSkill.h"

namespace kv {

// Gives health and mana back.
class HealSkill : public ScriptableSkill {
 public:
  LinearInt healsHealth;
  LinearInt healsMana;
  // Shown on each healed one (a OneTimeTargetSkillEffect template).
  const engine::Template* effect = nullptr;

  // Adds {HEALSHEALTH} and {HEALSMANA}.
  std::string ToolTip(int level, bool showRequirements) const override;
  // Shows `effect` on the healed one, from the caster (server).
  void SpawnEffect(Entity& caster, Entity& spawnTarget) const;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  // Adds the health and mana of the level (clamped by the bearer) and shows the effect.
  void Heal(Entity& caster, Entity& healed, int skillLevel) const;
};

}  // namespace kv
