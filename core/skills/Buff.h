#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Sprite;
}

namespace kv {

class BuffSkill;
class Entity;
class ScriptableSkill;

// A buff active on an entity: its definition (a BuffSkill, by name hash), the
// level it was given at, when it ends and who gave it. Everything else is read
// from the definition at this level, on every read. A plain value: read it,
// change the copy, write it back. The fields are in wire order.
//
// Times: `now` is the network time in seconds, shared by server and clients.
struct Buff {
  // GetStableHashCode of the definition's name.
  std::int32_t hash = 0;
  std::int32_t level = 0;
  // -1 for a permanent buff.
  double buffTimeEnd = 0;
  // Network id of the entity that gave it; 0 for none.
  std::uint32_t giverEntity = 0;

  Buff() = default;
  // Given by the entity with that network id (0 for none) at `now`; permanent
  // when the definition's time at that level is -1.
  Buff(std::uint32_t giverEntity, const BuffSkill& data, int level, double now);
  // The same, given by an entity (or none).
  Buff(const Entity* giver, const BuffSkill& data, int level, double now);

  // The definition; raises MissingDefinition when no definition has `hash` or
  // the one that has it is not a buff. Every property below does the same.
  const BuffSkill& data() const;
  const std::string& name() const;
  const engine::Sprite* image() const;
  bool remainAfterDeath() const;
  float bonusXP() const;
  float bonusDrop() const;
  float bonusPetXP() const;
  float bonusGold() const;
  float bonusSize() const;
  bool bonusNoPVP() const;
  bool freeze() const;
  bool insensible() const;
  const ScriptableSkill* castSkillPerSecond() const;
  std::int32_t maxLevel() const;

  // At this level.
  float buffTime() const;
  std::int32_t healthMaxBonus() const;
  std::int32_t manaMaxBonus() const;
  std::int32_t damageBonus() const;
  std::int32_t damagePctBonus() const;
  std::int32_t defenseBonus() const;
  std::int32_t defensePctBonus() const;
  std::int32_t attackPctBonus() const;
  std::int32_t healthMaxPctBonus() const;
  std::int32_t healthPerSecondBonus() const;
  float blockChanceBonus() const;
  float criticalChanceBonus() const;
  float healthPercentPerSecondBonus() const;
  float manaPercentPerSecondBonus() const;
  float speedBonus() const;
  float healthPerSecondBonusStrenghtPct() const;

  // The definition's tooltip at this level, then the "ToolTip_" hooks. Empty,
  // with a warning, when the definition is missing.
  std::string ToolTip() const;

  // Seconds until the buff ends: -1 for a permanent buff, 0 once it has ended.
  float BuffTimeRemaining(double now) const;

  friend bool operator==(const Buff&, const Buff&) = default;
};

}  // namespace kv
