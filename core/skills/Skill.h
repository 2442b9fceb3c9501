#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class Sprite;
}

namespace kv {

class Entity;
class ScriptableSkill;

// A skill an entity knows: its definition (by name hash), its level and the
// network times at which the current cast and the cooldown end. Everything else
// is read from the definition at this level, on every read. A plain value:
// read it, change the copy, write it back. The fields are in wire order.
//
// Times: `now` is the network time in seconds, shared by server and clients.
struct Skill {
  // GetStableHashCode of the definition's name.
  std::int32_t hash = 0;
  // Learned level; 0 when known to the list but not learned.
  std::int32_t level = 0;
  double castTimeEnd = 0;
  double cooldownEnd = 0;

  Skill() = default;
  // Level 1 when the definition is learned by default, else 0; ready at `now`.
  // Without a definition: hash 0, level 0.
  Skill(const ScriptableSkill* data, double now);

  // The definition; raises MissingDefinition when no definition has `hash`.
  // Every property below that reads the definition does the same.
  const ScriptableSkill& data() const;
  const std::string& name() const;
  const std::string& animName() const;
  bool followupDefaultAttack() const;
  const engine::Sprite* image() const;
  bool learnDefault() const;
  bool showCastBar() const;
  bool cancelCastIfTargetDied() const;
  std::int32_t maxLevel() const;
  const ScriptableSkill* predecessor() const;
  std::int32_t predecessorLevel() const;
  const std::string& requiredWeaponCategory() const;

  // At this level.
  float castTime() const;
  float cooldown() const;
  float castRange() const;
  std::int32_t manaCosts() const;
  std::int32_t manaBack() const;
  // What learning the next level needs.
  std::int32_t upgradeRequiredLevel() const;
  std::int64_t upgradeRequiredSkillExperience() const;

  // The definition's checks and effect at this level; CheckSelf also asks for
  // the skill to be ready when `checkSkillReady` is set.
  bool CheckSelf(Entity& caster, bool checkSkillReady, double now) const;
  bool CheckTarget(Entity& caster) const;
  bool CheckDistance(Entity& caster, engine::Vector2& destination) const;
  bool Apply(Entity& caster) const;

  // The definition's tooltip at this level (level 1 for an unlearned skill),
  // then the "ToolTip_" hooks. Empty, with a warning, when no definition has `hash`.
  std::string ToolTip(bool showRequirements) const;
  void ToolTip_Example(std::string&) {}

  // Seconds until the cast (the cooldown) ends; 0 once it has.
  float CastTimeRemaining(double now) const;
  float CooldownRemaining(double now) const;
  bool IsCasting(double now) const { return CastTimeRemaining(now) > 0; }
  bool IsOnCooldown(double now) const { return CooldownRemaining(now) > 0; }
  bool IsReady(double now) const { return !IsCasting(now) && !IsOnCooldown(now); }

  friend bool operator==(const Skill&, const Skill&) = default;
};

}  // namespace kv
