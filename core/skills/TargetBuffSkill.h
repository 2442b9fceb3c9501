#pragma once

#include "core/skills/BuffSkill.h"

namespace kv {

// A buff on one living thing: the caster's target when the skill allows it, else
// the caster itself.
class TargetBuffSkill : public BuffSkill {
 public:
  bool canBuffSelf = true;
  // Others of the caster's own kind (players for a player).
  bool canBuffOthers = false;
  // Those the caster may attack.
  bool canBuffEnemies = false;

  // Makes the corrected target the caster's target; true when it lives.
  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // Buffs `specificTarget` when given (an item's spell buffs its user), else the
  // caster's living target. A bearer whose maximum health grows keeps its share of
  // health.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;

  // Whom the skill would buff: the caster's target when the flags allow it, else
  // the caster when it may buff itself, else none.
  Entity* CorrectedTarget(Entity& caster) const;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
