#pragma once

#include "core/skills/HealSkill.h"

namespace kv {

// Heals one living thing: the caster's target when it is of the caster's own kind
// and the skill allows it, else the caster itself. Shows no heal number.
class TargetHealSkill : public HealSkill {
 public:
  bool canHealSelf = true;
  bool canHealOthers = false;

  // Makes the corrected target the caster's target; true when it lives.
  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // Heals the caster's living target.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;

  // Whom the skill would heal: the target, when it is another of the caster's kind
  // and canHealOthers is set; else the caster when canHealSelf is set; else none.
  Entity* CorrectedTarget(Entity& caster) const;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
