#pragma once

#include "core/skills/DamageSkill.h"

namespace kv {

// Hurts everything the caster may attack in a square in front of it, of side
// castRange + 0.5 and centred castRange / 2 - 0.5 ahead. Walls do not shelter
// from it.
class SlashDamageSkill : public DamageSkill {
 public:
  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // True when something was hit: each living thing once, however many of its
  // colliders the square touches.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;
};

}  // namespace kv
