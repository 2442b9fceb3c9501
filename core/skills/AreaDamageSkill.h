#pragma once

#include "core/skills/DamageSkill.h"

namespace kv {

// Hurts everything the caster may attack around it, within castRange and in sight,
// each living thing once; may leave a damaging zone on the ground.
class AreaDamageSkill : public DamageSkill {
 public:
  // The zone (a GroundDamageSkillEffect template), how long it lasts, and whether
  // it moves with the caster.
  const engine::Template* groundDamageSkillEffect = nullptr;
  float groundDamageTime = 0;
  bool followCaster = false;

  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // Succeeds whether or not anything was hit.
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  void LeaveZone(Entity& caster, int skillLevel) const;
};

}  // namespace kv
