/*
 * Turns the small stored state of an active buff into its properties and remaining time. The
 * constructors reduce the definition to a name hash and fix the end time; data() goes the other
 * way and finds the definition from the hash. The property getters all pass through data(), so
 * each read repeats the lookup and can throw. Only ToolTip catches the missing definition.
 */
#include "core/skills/Buff.h"

#include "core/skills/BuffSkill.h"
#include "core/entity/Entity.h"
#include "core/support/Extensions.h"
#include "core/definitions/MissingDefinition.h"
#include "core/support/Utils.h"
#include "engine/runtime/Log.h"

namespace kv {

Buff::Buff(std::uint32_t giverEntity, const BuffSkill& data, int level, double now)
    : hash(Extensions::GetStableHashCode(data.name())), level(level), giverEntity(giverEntity) {
  const float time = data.buffTime.Get(level);
  // The -1 is kept as a marker and not added to the clock: at now = 100 a time of 60 ends at 160,
  // while 100 + -1 would give a buff that is already over.
  buffTimeEnd = time == -1.0f ? -1.0 : now + time;
}

// A null giver becomes network id 0; the other constructor does the rest.
Buff::Buff(const Entity* giver, const BuffSkill& data, int level, double now)
    : Buff(giver ? giver->netId() : 0u, data, level, now) {}

const BuffSkill& Buff::data() const {
  // AsBuff() yields a null pointer when the hash belongs to another kind of skill, which is
  // reported as a missing definition too.
  const BuffSkill* buff = ScriptableSkill::Get(hash).AsBuff();
  if (!buff) throw MissingDefinition("The ScriptableSkill with hash=" + std::to_string(hash) + " is not a BuffSkill.");
  return *buff;
}

// The reference comes from the definition, not from this Buff, so it does not depend on how long
// this copy lives.
const std::string& Buff::name() const { return data().name(); }
const engine::Sprite* Buff::image() const { return data().image; }
bool Buff::remainAfterDeath() const { return data().remainAfterDeath; }
// The getters without a level lookup return one value for the whole definition; those further down
// pass this buff's level to the table.
float Buff::bonusXP() const { return data().bonusXP; }
float Buff::bonusDrop() const { return data().bonusDrop; }
float Buff::bonusPetXP() const { return data().bonusPetXP; }
float Buff::bonusGold() const { return data().bonusGold; }
float Buff::bonusSize() const { return data().bonusSize; }
bool Buff::bonusNoPVP() const { return data().bonusNoPVP; }
bool Buff::freeze() const { return data().freeze; }
bool Buff::insensible() const { return data().insensible; }
const ScriptableSkill* Buff::castSkillPerSecond() const { return data().castSkillPerSecond; }
std::int32_t Buff::maxLevel() const { return data().maxLevel; }

// The full duration at this level, not what is left of it; BuffTimeRemaining gives that.
float Buff::buffTime() const { return data().buffTime.Get(level); }
std::int32_t Buff::healthMaxBonus() const { return data().healthMaxBonus.Get(level); }
std::int32_t Buff::manaMaxBonus() const { return data().manaMaxBonus.Get(level); }
std::int32_t Buff::damageBonus() const { return data().damageBonus.Get(level); }
std::int32_t Buff::damagePctBonus() const { return data().damagePctBonus.Get(level); }
std::int32_t Buff::defenseBonus() const { return data().defenseBonus.Get(level); }
std::int32_t Buff::defensePctBonus() const { return data().defensePctBonus.Get(level); }
std::int32_t Buff::attackPctBonus() const { return data().attackPctBonus.Get(level); }
std::int32_t Buff::healthMaxPctBonus() const { return data().healthMaxPctBonus.Get(level); }
std::int32_t Buff::healthPerSecondBonus() const { return data().healthPerSecondBonus.Get(level); }
float Buff::blockChanceBonus() const { return data().blockChanceBonus.Get(level); }
float Buff::criticalChanceBonus() const { return data().criticalChanceBonus.Get(level); }
float Buff::healthPercentPerSecondBonus() const { return data().healthPercentPerSecondBonus.Get(level); }
float Buff::manaPercentPerSecondBonus() const { return data().manaPercentPerSecondBonus.Get(level); }
float Buff::speedBonus() const { return data().speedBonus.Get(level); }
float Buff::healthPerSecondBonusStrenghtPct() const { return data().healthPerSecondBonusStrenghtPct.Get(level); }

std::string Buff::ToolTip() const {
  std::string tip;
  try {
    tip = data().ToolTip(level, false);
  } catch (const MissingDefinition& missing) {
    engine::Log::Warning(std::string_view(missing.what()));
    return {};
  }
  // The hooks receive a pointer to a copy, so whatever they change through it does not reach this
  // buff.
  Buff copy = *this;
  Utils::InvokeMany(&copy, "ToolTip_", tip);
  return tip;
}

float Buff::BuffTimeRemaining(double now) const {
  // The marker must be tested first, since any ordinary time is past -1 and a permanent buff would
  // read as ended. For an end of 160, now = 150 gives 10 and now = 160 gives 0.
  if (buffTimeEnd == -1.0) return -1.0f;
  return now >= buffTimeEnd ? 0.0f : static_cast<float>(buffTimeEnd - now);
}

}  // namespace kv
