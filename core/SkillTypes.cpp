/*
 * Registers the concrete skill kinds and the effects they spawn in the scene, each with its direct
 * base class. Skills descend from the definition types and effects from the networked behaviour,
 * so both groups of bases are registered before anything here. A base declared here, such as
 * DamageSkill, comes ahead of its own derived types.
 */
#include "core/SkillTypes.h"

#include "core/AreaBuffSkill.h"
#include "core/AreaDamageSkill.h"
#include "core/AreaHealSkill.h"
#include "core/BuffSkillEffect.h"
#include "core/DamageSkill.h"
#include "core/DefinitionTypes.h"
#include "core/GetFlagSkill.h"
#include "core/GroundDamageSkillEffect.h"
#include "core/HealSkill.h"
#include "core/NetworkFoundationTypes.h"
#include "core/OneTimeTargetSkillEffect.h"
#include "core/OpenChestSkill.h"
#include "core/ProjectileSkillEffect.h"
#include "core/SkillEffect.h"
#include "core/SlashDamageSkill.h"
#include "core/TargetBuffSkill.h"
#include "core/TargetDamageSkill.h"
#include "core/TargetDot.h"
#include "core/TargetHealSkill.h"
#include "core/TargetProjectileSkill.h"
#include "core/TeleportationSkill.h"
#include "platform/engine/Reflection.h"

namespace kv {

void RegisterSkillTypes() {
  using engine::Types;
  // Supplies ScriptableSkill, BuffSkill and NetworkBehaviourNonAlloc, named as bases below.
  // Calling it here lets this function run on its own, without relying on what the caller
  // registered.
  RegisterDefinitionTypes();
  RegisterNetworkFoundationTypes();

  Types::Register<DamageSkill, ScriptableSkill>("DamageSkill");
  Types::Register<TargetDamageSkill, DamageSkill>("TargetDamageSkill");
  Types::Register<AreaDamageSkill, DamageSkill>("AreaDamageSkill");
  Types::Register<SlashDamageSkill, DamageSkill>("SlashDamageSkill");
  Types::Register<TargetProjectileSkill, DamageSkill>("TargetProjectileSkill");
  // TargetDot is registered as a buff, not as a damage skill, so a search for DamageSkill types
  // does not include it.
  Types::Register<TargetDot, BuffSkill>("TargetDot");
  Types::Register<TargetBuffSkill, BuffSkill>("TargetBuffSkill");
  Types::Register<AreaBuffSkill, BuffSkill>("AreaBuffSkill");
  Types::Register<HealSkill, ScriptableSkill>("HealSkill");
  Types::Register<TargetHealSkill, HealSkill>("TargetHealSkill");
  Types::Register<AreaHealSkill, HealSkill>("AreaHealSkill");
  // These three neither damage, heal nor buff by inheritance; they hang directly on
  // ScriptableSkill.
  Types::Register<TeleportationSkill, ScriptableSkill>("TeleportationSkill");
  Types::Register<OpenChestSkill, ScriptableSkill>("OpenChestSkill");
  Types::Register<GetFlagSkill, ScriptableSkill>("GetFlagSkill");

  // Effects are networked components, unlike the skills above, which are assets.
  Types::Register<SkillEffect, NetworkBehaviourNonAlloc>("SkillEffect");
  Types::Register<OneTimeTargetSkillEffect, SkillEffect>("OneTimeTargetSkillEffect");
  Types::Register<BuffSkillEffect, SkillEffect>("BuffSkillEffect");
  Types::Register<GroundDamageSkillEffect, SkillEffect>("GroundDamageSkillEffect");
  Types::Register<ProjectileSkillEffect, SkillEffect>("ProjectileSkillEffect");
}

}  // namespace kv
