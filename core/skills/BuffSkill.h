#pragma once

#include <string>

#include "core/skills/BonusSkill.h"
#include "core/tables/LinearFloat.h"

namespace kv {

// Bonuses given for a time as an active buff (Buff).
class BuffSkill : public BonusSkill {
 public:
  // Seconds the buff lasts; -1 makes it permanent.
  LinearFloat buffTime{60, 0};
  // The buff survives its bearer's death.
  bool remainAfterDeath = false;
  // Shown on the bearer while the buff lasts (a BuffSkillEffect template).
  const engine::Template* effect = nullptr;

  const BuffSkill* AsBuff() const final { return this; }

  // Adds {BUFFTIME}.
  std::string ToolTip(int level, bool showRequirements) const override;

  // Shows `effect` on the bearer of this buff, given by the caster (server).
  void SpawnEffect(Entity& caster, Entity& spawnTarget) const;
  // Adds or refreshes this buff at `level` on the bearer, from the caster, and
  // shows its effect (server).
  void Give(Entity& caster, Entity& bearer, int level) const;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
