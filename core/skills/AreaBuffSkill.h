#pragma once

#include "core/skills/BuffSkill.h"

namespace kv {

// A buff on every living thing within castRange of the caster: its allies (those
// it may not attack, the caster included), its enemies, or both.
class AreaBuffSkill : public BuffSkill {
 public:
  bool ally = false;
  bool enemy = false;

  // A player caster becomes its own target.
  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // True when someone was buffed; each living thing once.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
