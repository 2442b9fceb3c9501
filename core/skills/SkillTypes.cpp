/*
 * Fills the type registry with the skill classes and the skill effect classes, pairing each class
 * with its base and the name it is registered under. The definition and network foundation types
 * go in first, then the skills, then the effects. Within the list a class comes after its base
 * whenever that base has a line here, so a new kind belongs below the line of its base.
 */
#include "core/skills/SkillTypes.h"

#include "core/skills/AreaBuffSkill.h"
#include "core/skills/AreaDamageSkill.h"
#include "core/skills/AreaHealSkill.h"
#include "core/skills/effects/BuffSkillEffect.h"
#include "core/skills/DamageSkill.h"
#include "core/definitions/DefinitionTypes.h"
#include "core/skills/GetFlagSkill.h"
#include "core/skills/effects/GroundDamageSkillEffect.h"
#include "core/skills/HealSkill.h"
#include "core/network/NetworkFoundationTypes.h"
#include "core/skills/effects/OneTimeTargetSkillEffect.h"
#include "core/skills/OpenChestSkill.h"
#include "core/skills/effects/ProjectileSkillEffect.h"
#include "core/skills/effects/SkillEffect.h"
#include "core/skills/SlashDamageSkill.h"
#include "core/skills/TargetBuffSkill.h"
#include "core/skills/TargetDamageSkill.h"
#include "core/skills/TargetDot.h"
#include "core/skills/TargetHealSkill.h"
#include "core/skills/TargetProjectileSkill.h"
#include "core/skills/TeleportationSkill.h"
#include "engine/assets/Reflection.h"

namespace kv {

void RegisterSkillTypes() {
  using engine::Types;
  // ScriptableSkill, BuffSkill and NetworkBehaviourNonAlloc serve as bases below without a line of
  // their own here, so these two calls stay ahead of the list.
  RegisterDefinitionTypes();
  RegisterNetworkFoundationTypes();

  Types::Register<DamageSkill, ScriptableSkill>("DamageSkill");
  Types::Register<TargetDamageSkill, DamageSkill>("TargetDamageSkill");
  Types::Register<AreaDamageSkill, DamageSkill>("AreaDamageSkill");
  Types::Register<SlashDamageSkill, DamageSkill>("SlashDamageSkill");
  Types::Register<TargetProjectileSkill, DamageSkill>("TargetProjectileSkill");
  // TargetDot sits under BuffSkill, not DamageSkill: its harm comes from the buff it gives, not
  // from a hit of its own.
  Types::Register<TargetDot, BuffSkill>("TargetDot");
  Types::Register<TargetBuffSkill, BuffSkill>("TargetBuffSkill");
  Types::Register<AreaBuffSkill, BuffSkill>("AreaBuffSkill");
  Types::Register<HealSkill, ScriptableSkill>("HealSkill");
  Types::Register<TargetHealSkill, HealSkill>("TargetHealSkill");
  Types::Register<AreaHealSkill, HealSkill>("AreaHealSkill");
  Types::Register<TeleportationSkill, ScriptableSkill>("TeleportationSkill");
  Types::Register<OpenChestSkill, ScriptableSkill>("OpenChestSkill");
  Types::Register<GetFlagSkill, ScriptableSkill>("GetFlagSkill");

  // The effects form a tree apart from the skills: they are networked behaviours in the scene,
  // which skills create from templates.
  Types::Register<SkillEffect, NetworkBehaviourNonAlloc>("SkillEffect");
  Types::Register<OneTimeTargetSkillEffect, SkillEffect>("OneTimeTargetSkillEffect");
  Types::Register<BuffSkillEffect, SkillEffect>("BuffSkillEffect");
  Types::Register<GroundDamageSkillEffect, SkillEffect>("GroundDamageSkillEffect");
  Types::Register<ProjectileSkillEffect, SkillEffect>("ProjectileSkillEffect");
}

}  // namespace kv
