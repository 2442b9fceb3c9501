#pragma once

#include "core/skills/HealSkill.h"

namespace kv {

// Heals every living thing of the caster's own kind within castRange that it may
// not attack, the caster included, each once and with a heal number on every
// client.
class AreaHealSkill : public HealSkill {
 public:
  // The caster becomes its own target.
  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // True when someone was healed.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;
};

}  // namespace kv
