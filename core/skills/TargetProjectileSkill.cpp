/*
 * Launches a projectile at the caster's target, provided a weapon and its ammunition are equipped.
 * The checks change neither equipment nor target. Apply creates the effect, takes one ammunition,
 * copies the level's damage and stun values onto the effect and spawns it. The hit itself is dealt
 * later by the projectile, when it arrives.
 */
#include "core/skills/TargetProjectileSkill.h"

#include "core/entity/Entity.h"
#include "core/items/ItemSlot.h"
#include "core/skills/effects/ProjectileSkillEffect.h"
#include "core/skills/SkillGeometry.h"
#include "core/items/WeaponItem.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"

namespace kv {
namespace {

// The ammunition the equipped weapon needs; none without a weapon or when it needs none.
const AmmoItem* RequiredAmmo(const Entity& caster) {
  const int weapon = caster.GetEquippedWeaponIndex();
  if (weapon == -1) return nullptr;
  // The cast is unchecked, so GetEquippedWeaponIndex must only yield slots that hold a WeaponItem.
  return static_cast<const WeaponItem&>(caster.equipment[weapon].item.data()).requiredAmmo;
}

}  // namespace

bool TargetProjectileSkill::CheckSelf(Entity& caster, int skillLevel) const {
  return ScriptableSkill::CheckSelf(caster, skillLevel) && HasRequiredWeaponAndAmmo(caster);
}

bool TargetProjectileSkill::CheckTarget(Entity& caster) const {
  Entity* target = caster.target();
  return target && caster.CanAttack(target);
}

bool TargetProjectileSkill::CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const {
  if (const Entity* target = caster.target())
    return SkillGeometry::InReach(caster, *target, castRange.Get(skillLevel), destination);
  // Without a target there is nothing to measure, so the caster's own position is the destination.
  destination = SkillGeometry::PositionOf(caster);
  return true;
}

bool TargetProjectileSkill::HasRequiredWeaponAndAmmo(const Entity& caster) {
  // RequiredAmmo returns null both for no weapon and for a weapon that needs no ammunition; this
  // test tells the two apart.
  if (caster.GetEquippedWeaponIndex() == -1) return false;
  const AmmoItem* ammo = RequiredAmmo(caster);
  return !ammo || caster.GetEquipmentIndexByName(ammo->name()) != -1;
}

void TargetProjectileSkill::ConsumeRequiredWeaponsAmmo(Entity& caster) {
  const AmmoItem* ammo = RequiredAmmo(caster);
  if (!ammo) return;
  const int index = caster.GetEquipmentIndexByName(ammo->name());
  if (index == -1) return;
  // The slot is changed as a copy and written back through Set; decrementing the copy alone would
  // leave the equipment as it was.
  ItemSlot slot = caster.equipment[index];
  --slot.amount;
  caster.equipment.Set(index, slot);
}

bool TargetProjectileSkill::Apply(Entity& caster, int skillLevel, Entity*) const {
  if (!projectile) {
    engine::Log::Warning("{}: missing projectile", name());
    return false;
  }
  Entity* target = caster.target();
  if (!target) return false;
  const engine::Transform* mount = caster.effectMount();
  const engine::Transform& from = mount ? *mount : caster.transform();
  auto* shot = SkillEffect::Create<ProjectileSkillEffect>(*projectile, caster.world(), from.position(), &caster,
                                                          target, from.rotation());
  if (!shot) return false;
  // Ammunition is taken only once the projectile exists, so a failed creation costs nothing.
  ConsumeRequiredWeaponsAmmo(caster);
  // Set before Spawn, so the values are in place when the projectile goes live. This is the
  // skill's share only: the projectile adds the shooter's own damage on impact.
  shot->damage = damage.Get(skillLevel);
  shot->stunChance = stunChance.Get(skillLevel);
  shot->stunTime = stunTime.Get(skillLevel);
  shot->Spawn();
  return true;
}

void TargetProjectileSkill::Fields(engine::FieldVisitor& visitor) {
  DamageSkill::Fields(visitor);
  visitor.Field("projectile", projectile);
}

}  // namespace kv
