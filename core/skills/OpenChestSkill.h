#pragma once

#include "core/skills/ScriptableSkill.h"

namespace kv {

// The cast that opens a chest which needs it ("OpenChest"): a player opens the
// first closed chest within its interaction range that needs the cast.
class OpenChestSkill : public ScriptableSkill {
 public:
  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // False for a caster that is not a player, and when no such chest is in range.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;
};

}  // namespace kv
