#pragma once

#include "core/skills/BuffSkill.h"

namespace kv {

// Damage over time: a buff whose per-second values hurt, put on the nearest enemy
// in front of the caster (a player keeps its current target when that one stands
// in the circle). The bearer's damage-over-time tick deals it.
class TargetDot : public BuffSkill {
 public:
  // Data only: nothing reads them.
  bool canBuffSelf = true;
  bool canBuffOthers = false;
  bool canBuffEnemies = false;

  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // A player looks within castRange of the point castRange / 2 ahead, and fails
  // when it finds nothing to attack there; another caster poisons its living
  // target, if any, and always succeeds.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  // What a player aims at: its target when it stands in the circle, else the
  // nearest thing in it the player may attack; none when there is none.
  Entity* ChooseVictim(Entity& player, int skillLevel) const;
};

}  // namespace kv
