/*
 * Holds what the skill kinds share: the lookup of definitions by name hash, the conditions on the
 * caster itself, the presentation of a starting cast, the tooltip and the list of fields. The
 * lookups all go through one dictionary, and a Skill record reaches its definition through Get. A
 * kind with more to show or store, such as HealSkill, calls the ToolTip and Fields here first and
 * then adds its own.
 */
#include "core/skills/ScriptableSkill.h"

#include "core/definitions/DefinitionDictionary.h"
#include "core/entity/Entity.h"
#include "core/definitions/Placeholders.h"
#include "core/support/TextFormat.h"
#include "core/support/Utils.h"
#include "engine/assets/Template.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "player/AnimationEffect.h"

namespace kv {
namespace {

DefinitionDictionary<ScriptableSkill>& Dictionary() {
  // A local static is built on the first call, so lookups do not depend on the order in which
  // globals of other source files are initialised.
  static DefinitionDictionary<ScriptableSkill> dictionary("ScriptableSkill", "NormalAttack");
  return dictionary;
}

}  // namespace

const std::unordered_map<std::int32_t, const ScriptableSkill*>& ScriptableSkill::dict() {
  return Dictionary().entries();
}
const ScriptableSkill* ScriptableSkill::Find(std::int32_t hash) { return Dictionary().Find(hash); }
const ScriptableSkill& ScriptableSkill::Get(std::int32_t hash) { return Dictionary().Get(hash); }

bool ScriptableSkill::CheckSelf(Entity& caster, int skillLevel) const {
  // Mana equal to the cost is enough, and nothing is spent here. The weapon test is a prefix
  // match: a requirement of "Sword" accepts "SwordLong" but not "Bow", and an empty one accepts
  // every category.
  return caster.health() >= 1 && caster.mana() >= manaCosts.Get(skillLevel) &&
         caster.GetEquippedWeaponCategory().starts_with(requiredWeaponCategory);
}

void ScriptableSkill::OnCastStarted(Entity& caster) const {
  // The sound comes before the returns below because it does not depend on the animation: a caster
  // without an anchor is still heard.
  if (caster.audioSource && castSound) caster.audioSource->PlayOneShot(*castSound);
  if (!castAnim || !caster.anchorSkillAnim) return;
  engine::SceneObject& copy = caster.world().Instantiate(*castAnim, caster.transform().position());
  // The search includes children, so the template may carry its AnimationEffect below the root
  // object.
  AnimationEffect* effect = copy.GetComponentInChildren<AnimationEffect>();
  if (!effect) return;
  effect->target = &caster;
  if (castAnimSwitchSprite && effect->animRenderer) effect->animRenderer->sprite = castAnimSwitchSprite;
}

std::string ScriptableSkill::ToolTip(int level, bool showRequirements) const {
  // Works on a copy, since the definition is shared by everyone who knows the skill and must keep
  // its placeholders.
  std::string tip = toolTip;
  Placeholders::Replace(tip, "{NAME}", name());
  Placeholders::Replace(tip, "{LEVEL}", TextFormat::Integer(level));
  Placeholders::Replace(tip, "{CASTTIME}", Utils::PrettySeconds(castTime.Get(level)));
  Placeholders::Replace(tip, "{COOLDOWN}", Utils::PrettySeconds(cooldown.Get(level)));
  Placeholders::Replace(tip, "{CASTRANGE}", TextFormat::ShownGeneral(castRange.Get(level)));
  Placeholders::Replace(tip, "{MANACOSTS}", TextFormat::Integer(manaCosts.Get(level)));
  if (showRequirements) {
    // Added after the replacements above, so this method does not fill placeholders inside these
    // lines.
    tip += "\n<b><i>Required Level: " + TextFormat::Integer(requiredLevel.Get(1)) +
           "</i></b>\n<b><i>Required Skill Exp.: " + TextFormat::Integer(requiredSkillExperience.Get(1)) +
           "</i></b>\n";
    if (predecessor)
      tip += "<b><i>Required Skill: " + predecessor->name() + " Lv. " + TextFormat::Integer(predecessorLevel) +
             " </i></b>\n";
  }
  return tip;
}

void ScriptableSkill::Fields(engine::FieldVisitor& visitor) {
  // A visitor sees only the members listed here, each under the given name, so a new member needs
  // a line of its own.
  visitor.Field("followupDefaultAttack", followupDefaultAttack);
  visitor.Field("toolTip", toolTip);
  visitor.Field("image", image);
  visitor.Field("animName", animName);
  visitor.Field("learnDefault", learnDefault);
  visitor.Field("showCastBar", showCastBar);
  visitor.Field("cancelCastIfTargetDied", cancelCastIfTargetDied);
  visitor.Field("predecessor", predecessor);
  visitor.Field("predecessorLevel", predecessorLevel);
  visitor.Field("requiredWeaponCategory", requiredWeaponCategory);
  visitor.Field("requiredLevel", requiredLevel);
  visitor.Field("requiredSkillExperience", requiredSkillExperience);
  visitor.Field("maxLevel", maxLevel);
  visitor.Field("manaCosts", manaCosts);
  visitor.Field("castTime", castTime);
  visitor.Field("cooldown", cooldown);
  visitor.Field("castRange", castRange);
  visitor.Field("manaBack", manaBack);
  visitor.Field("maxEnemyHealth", maxEnemyHealth);
  visitor.Field("castSound", castSound);
  visitor.Field("castAnim", castAnim);
  visitor.Field("castAnimSwitchSprite", castAnimSwitchSprite);
  visitor.Field("selectDragTarget", selectDragTarget);
}

}  // namespace kv
