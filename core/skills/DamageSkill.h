#pragma once

#include <cstdint>
#include <string>

#include "core/tables/LinearFloat.h"
#include "core/tables/LinearInt.h"
#include "core/skills/ScriptableSkill.h"

namespace kv {

class BuffSkill;

// A skill that hurts. Damage always goes through the caster's DealDamageAt and
// every target is screened by its CanAttack.
class DamageSkill : public ScriptableSkill {
 public:
  // Added to the caster's own damage.
  LinearInt damage{1, 0};
  // Above 0: the area kind takes this share of each target's maximum health instead.
  float damagePct = 0;
  // Damage per point of the caster's strength.
  LinearFloat damageStrenghtPct;
  // Chance (0 to 1) that a hit stuns, and for how many seconds.
  LinearFloat stunChance;
  LinearFloat stunTime;
  // Meant for hit targets; the kinds here give none.
  const BuffSkill* applyBuffOnTarget = nullptr;
  // Short effects (OneTimeTargetSkillEffect templates) on the caster and on a target.
  const engine::Template* effectCaster = nullptr;
  const engine::Template* effectTarget = nullptr;

  // The skill's damage with the caster's strength: (damage + damageStrenghtPct *
  // strength) at the level, times a player's trained Sword factor, truncated.
  std::int32_t CalculateDamageSkill(int skillLevel, const Entity& caster) const;

  // Show effectCaster on the caster, or effectTarget on the target, when set (server).
  void SpawnEffectCaster(Entity& caster) const;
  void SpawnEffectTarget(Entity* target) const;

  // Adds {DAMAGE}, {STUNCHANCE} (whole percent) and {STUNTIME} (one decimal).
  std::string ToolTip(int level, bool showRequirements) const override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
