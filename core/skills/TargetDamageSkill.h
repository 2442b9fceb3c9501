#pragma once

#include "core/skills/DamageSkill.h"

namespace kv {

// A hit on the one chosen target. The hit itself is resolved by the game server;
// this kind checks the cast (with the target's health limit) and lets it finish.
class TargetDamageSkill : public DamageSkill {
 public:
  // With maxEnemyHealth below 1: a target within the range of level 1 whose health
  // in percent is at most maxEnemyHealth * 100.
  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // Succeeds and changes nothing.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;
};

}  // namespace kv
