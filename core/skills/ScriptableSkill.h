#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/tables/LinearFloat.h"
#include "core/tables/LinearInt.h"
#include "core/tables/LinearLong.h"
#include "core/definitions/ScriptableObjectNonAlloc.h"
#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"

namespace engine {
class Template;
}  // namespace engine

namespace kv {

class BuffSkill;
class Entity;
class PassiveSkill;

// Any skill: attacks, spells, buffs, heals, passive bonuses and the actions
// cast like skills. Learned skills (Skill) and active buffs (Buff) carry only
// the hash of the definition's name and find it here. Read only at run time;
// each kind of skill is a class below this one.
class ScriptableSkill : public ScriptableObjectNonAlloc {
 public:
  // After this skill the caster goes on with its default attack.
  bool followupDefaultAttack = false;
  // Tooltip template: {NAME}, {LEVEL}, {CASTTIME}, {COOLDOWN}, {CASTRANGE}, {MANACOSTS}.
  std::string toolTip;
  const engine::Sprite* image = nullptr;
  // The animator's bool parameter that is true while this skill is cast.
  std::string animName;
  // Known at level 1 from the character's creation.
  bool learnDefault = false;
  bool showCastBar = false;
  bool cancelCastIfTargetDied = false;
  // The skill that must be known, at predecessorLevel, before this one is learned.
  const ScriptableSkill* predecessor = nullptr;
  std::int32_t predecessorLevel = 1;
  // The equipped weapon's category must begin with it; empty allows any weapon and none.
  std::string requiredWeaponCategory;
  // Character level and skill experience needed to reach a skill level.
  LinearInt requiredLevel;
  LinearLong requiredSkillExperience;
  std::int32_t maxLevel = 1;
  // Needed to start a cast and spent at its end.
  LinearInt manaCosts;
  // Seconds from the cast's start to its effect.
  LinearFloat castTime;
  // Seconds after the cast before the skill is ready again.
  LinearFloat cooldown;
  // Reach in world units; the radius or length of the area kinds.
  LinearFloat castRange;
  // Mana given back after a successful cast.
  LinearInt manaBack;
  // Highest share of health (0 to 1) a target of single-target damage may have; 1 or more for no limit.
  float maxEnemyHealth = 1.0f;
  // Played, and shown at the caster (an AnimationEffect template), when the cast starts.
  const engine::AudioClip* castSound = nullptr;
  const engine::Template* castAnim = nullptr;
  const engine::Sprite* castAnimSwitchSprite = nullptr;
  // The skill bar offers the spell joystick on this skill, to drag onto the target.
  bool selectDragTarget = false;

  // Every skill definition by the stable hash of its name, loaded from the
  // resources folder on first use. Empty when the folder holds duplicate names
  // (reported once).
  static const std::unordered_map<std::int32_t, const ScriptableSkill*>& dict();
  // The definition with that name hash, or none.
  static const ScriptableSkill* Find(std::int32_t hash);
  // The definition with that name hash; raises MissingDefinition when there is none.
  static const ScriptableSkill& Get(std::int32_t hash);

  // This skill as a buff or a passive skill, or none: what the bonus sums ask
  // of every buff and skill in every tick, so a virtual call instead of a cast.
  virtual const BuffSkill* AsBuff() const { return nullptr; }
  virtual const PassiveSkill* AsPassive() const { return nullptr; }

  // Whether the caster may cast it at that level: alive, enough mana, and the
  // equipped weapon's category begins with requiredWeaponCategory (no weapon has
  // the empty category).
  virtual bool CheckSelf(Entity& caster, int skillLevel) const;
  // Whether the caster's target suits the skill; may change the caster's target.
  virtual bool CheckTarget(Entity& caster) const = 0;
  // Whether the caster is close enough; otherwise `destination` is where to walk.
  virtual bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const = 0;
  // The effect, on the server at the cast's end; true when it took effect.
  // `specificTarget` is none unless a kind says otherwise.
  virtual bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const = 0;
  // Presentation on clients when a cast starts: the cast sound on the caster's
  // audio source, and the cast animation following the caster when it has an
  // anchor for it. What is missing is skipped.
  virtual void OnCastStarted(Entity& caster) const;
  // Presentation on clients when a cast ends; nothing for every kind so far.
  virtual void OnCastFinished(Entity&) const {}

  // The tooltip template at `level`; with `showRequirements`, followed by the
  // requirements of level 1 and the predecessor.
  virtual std::string ToolTip(int level, bool showRequirements) const;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
