#pragma once

#include "core/tables/LinearFloat.h"
#include "core/skills/ScriptableSkill.h"

namespace kv {

// The blink: the caster jumps `distance` ahead over the navigation mesh, stopping
// at walls and mesh edges.
class TeleportationSkill : public ScriptableSkill {
 public:
  LinearFloat distance;
  // Shown on the caster where it lands (a OneTimeTargetSkillEffect template).
  const engine::Template* effectCaster = nullptr;

  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // Fails, moving nothing, for a caster without a navigation agent or a facing, and
  // when no complete path leads to the landing point.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;

  // Shows effectCaster on the caster (server).
  void SpawnEffectCaster(Entity& caster) const;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
