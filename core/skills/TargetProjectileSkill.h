#pragma once

#include "core/skills/DamageSkill.h"

namespace kv {

// Shoots a homing projectile at the caster's target. Needs an equipped weapon,
// and the ammunition that weapon asks for, of which each shot uses one.
class TargetProjectileSkill : public DamageSkill {
 public:
  // A ProjectileSkillEffect template.
  const engine::Template* projectile = nullptr;

  // The base checks, then the weapon and its ammunition.
  bool CheckSelf(Entity& caster, int skillLevel) const override;
  // A target the caster may attack.
  bool CheckTarget(Entity& caster) const override;
  // Within castRange of the target, every caster alike; always without a target.
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  // Uses one ammunition and shoots. Without a projectile template or a target it
  // can do nothing: it uses nothing and fails (the missing template is logged).
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;

  // A weapon is equipped, and the ammunition it names, if any, too.
  static bool HasRequiredWeaponAndAmmo(const Entity& caster);
  // One less of the equipped weapon's ammunition; nothing when it needs none or
  // none is equipped.
  static void ConsumeRequiredWeaponsAmmo(Entity& caster);

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
