#pragma once

#include "core/skills/BonusSkill.h"

namespace kv {

// Bonuses a learned skill gives its bearer for good (level above 0); never cast.
class PassiveSkill : public BonusSkill {
 public:
  const PassiveSkill* AsPassive() const final { return this; }

  // Never cast.
  bool CheckTarget(Entity& caster) const override;
  // Never in reach: the destination is where the caster stands.
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // Never reached, since the target check fails.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;
};

}  // namespace kv
