#pragma once

#include "core/skills/ScriptableSkill.h"

namespace kv {

// The cast of taking a capture-the-flag flag. Taking the flag is the game
// server's work: this kind only lets the cast complete.
class GetFlagSkill : public ScriptableSkill {
 public:
  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // Succeeds and changes nothing.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;
};

}  // namespace kv
