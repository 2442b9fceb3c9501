#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/skills/BuffSkill.h"
#include "core/entity/Entity.h"
#include "core/skills/ScriptableSkill.h"
#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "core/tables/WholeNumber.h"
#include "engine/scene/Transform.h"
#include "player/Player.h"

namespace kv {
namespace {

std::int32_t Plus(std::int32_t value, std::int64_t change) {
  return WholeNumber::Clamp<std::int32_t>(std::int64_t{value} + change);
}

bool IsWarrior(const Entity& entity) {
  const auto* player = dynamic_cast<const Player*>(&entity);
  return player && player->className.get() == "Warrior";
}

bool IsMage(const Entity& entity) {
  const auto* player = dynamic_cast<const Player*>(&entity);
  return player && player->className.get() == "Mage";
}

// The first element whose definition has that name; -1 when none (a record
// without a definition has no name).
template <class List>
int IndexByDefinitionName(const List& list, std::string_view name) {
  return list.FindIndex([name](const auto& record) {
    const ScriptableSkill* definition = ScriptableSkill::Find(record.hash);
    return definition && definition->name() == name;
  });
}

}  // namespace

// --- Casting ---

bool Entity::CastCheckSelf(const Skill& skill, bool checkSkillReady) {
  return skill.CheckSelf(*this, checkSkillReady, Now());
}

bool Entity::CastCheckTarget(const Skill& skill) { return skill.CheckTarget(*this); }

bool Entity::CastCheckDistance(const Skill& skill, engine::Vector2& destination) {
  return skill.CheckDistance(*this, destination);
}

void Entity::StartCastSkill(Skill skill) {
  skill.castTimeEnd = Now() + skill.castTime();
  skills.Set(currentSkill, skill);
  rpcSkillCastStarted.Send(*this, skill);
}

void Entity::FinishCastSkill(Skill skill) {
  if (!skill.CheckSelf(*this, false, Now()) || !skill.CheckTarget(*this)) {
    // No cooldown, nothing spent.
    currentSkill = -1;
    return;
  }
  if (skill.Apply(*this)) {
    rpcSkillCastFinished.Send(*this, skill);
    mana(Plus(mana(), -std::int64_t{skill.manaCosts()}));
    // A warrior's mana is rage, which its skills give back.
    if (skill.manaBack() > 0 && IsWarrior(*this)) mana(Plus(mana(), skill.manaBack()));
  }
  // The caller reads currentSkill (to remember the last skill) and then clears it.
  skill.cooldownEnd = Now() + skill.cooldown();
  skills.Set(currentSkill, skill);
}

void Entity::CancelCastSkill() {
  if (!ServerOnly<&Entity::CancelCastSkill>(world())) return;
  if (currentSkill == -1) return;
  Skill skill = skills[currentSkill];
  // The cast counts as long over; the cooldown is left alone.
  skill.castTimeEnd = Now() - skill.castTime();
  skills.Set(currentSkill, skill);
  currentSkill = -1;
}

void Entity::RpcSkillCastStarted(const Skill& skill) {
  // The local player announced its own cast when it sent the command.
  if (!isLocalPlayer() && health() > 0) skill.data().OnCastStarted(*this);
}

void Entity::RpcSkillCastFinished(const Skill& skill) {
  if (health() > 0) skill.data().OnCastFinished(*this);
}

int Entity::GetSkillIndexByName(std::string_view skillName) const { return IndexByDefinitionName(skills, skillName); }

int Entity::GetBuffIndexByName(std::string_view buffName) const { return IndexByDefinitionName(buffs, buffName); }

// --- Buffs ---

void Entity::AddOrRefreshBuff(const Buff& buff) {
  const int index = GetBuffIndexByName(buff.name());
  // The new buff replaces the old one whole, even a stronger or longer one.
  if (index == -1) buffs.Add(buff);
  else buffs.Set(index, buff);
  CleanupBuffsAt(buff.buffTimeEnd);
}

void Entity::CleanupBuffsAt(double end) {
  // A permanent buff never ends; a later end waits for the wake-up already due
  // (one whose time has passed has run, or was cancelled and is made again).
  if (end == -1.0 || (end >= nextBuffCleanup && nextBuffCleanup > Now())) return;
  nextBuffCleanup = end;
  Invoke("CleanupBuffs", static_cast<float>(std::max(end - Now(), 0.0)), [this] {
    nextBuffCleanup = std::numeric_limits<double>::infinity();
    CleanupBuffs();
    double next = std::numeric_limits<double>::infinity();
    for (const Buff& buff : buffs)
      if (buff.buffTimeEnd != -1.0) next = std::min(next, buff.buffTimeEnd);
    CleanupBuffsAt(next);
  });
}

void Entity::CleanupBuffs() {
  // Only a buff with an end can have ended: most frames need no time.
  FrameCopies();
  if (!framedTimedBuffs) return;
  const double now = Now();
  for (int i = 0; i < buffs.size();) {
    // A permanent buff reports -1 and stays.
    if (buffs[i].BuffTimeRemaining(now) == 0) buffs.RemoveAt(i);
    else ++i;
  }
}

void Entity::RemoveBuff(const std::string& name) {
  for (int i = 0; i < buffs.size();) {
    const ScriptableSkill* definition = ScriptableSkill::Find(buffs[i].hash);
    if (definition && definition->name() == name) buffs.RemoveAt(i);
    else ++i;
  }
}

bool Entity::isFreeze() const {
  for (const Buff& buff : buffs)
    if (buff.freeze()) return true;
  return false;
}

bool Entity::isInsensible() const {
  for (const Buff& buff : buffs)
    if (buff.insensible()) return true;
  return false;
}

// --- The ticks ---

void Entity::Recover() {
  if (!ServerOnly<&Entity::Recover>(world())) return;
  if (!enabled() || health() <= 0) return;
  mana(Plus(mana(), manaRecoveryRate()));
  // Only players regenerate health here.
  if (!IsPlayer() || !healthRecovery) return;
  if (InCombatTimer()) {
    health(health());  // clamps to the current maximum and refreshes healthPct
    if (IsMage(*this)) mana(Plus(mana(), 2));
  } else {
    // Rage decays out of combat.
    if (IsWarrior(*this)) mana(Plus(mana(), -4));
    else if (IsMage(*this)) mana(Plus(mana(), 4));
    health(Plus(health(), healthMax() / 15));
  }
  health(Plus(health(), healthRecoveryRate()));
}

void Entity::Dot() {
  if (!ServerOnly<&Entity::Dot>(world())) return;
  // Ended buffs go at the next cleanup; the list may grow while the skills cast here apply.
  for (int i = 0; i < buffs.size(); ++i) {
    Buff buff = buffs[i];
    // Looked up once: the definitions stay while the tick runs.
    const BuffSkill& data = buff.data();
    std::int64_t perSecond = data.healthPerSecondBonus.Get(buff.level);
    Entity* giver = buff.giverEntity != 0 ? Utils::GetEntityWithNetID(buff.giverEntity, world()) : nullptr;
    if (giver)
      perSecond += WholeNumber::Truncate<std::int32_t>(data.healthPerSecondBonusStrenghtPct.Get(buff.level) *
                                                       static_cast<float>(giver->strength()));
    if (const ScriptableSkill* cast = data.castSkillPerSecond) {
      // The bearer must know a skill named like the buff; its level is the cast's.
      if (const int known = GetSkillIndexByName(data.name()); known >= 0) cast->Apply(*this, skills[known].level, nullptr);
    }
    if (perSecond > 0) {
      health(Plus(health(), perSecond));
      rpcOnDamageReceived.Send(*this, WholeNumber::Clamp<std::int32_t>(perSecond), DamageType::Heal);
    } else if (perSecond < 0 && giver) {
      const engine::Vector3 here = transform().position();
      const engine::Vector3 there = giver->transform().position();
      const float distance = engine::Vector2::Distance({here.x, here.y}, {there.x, there.y});
      if (distance > 8 || giver->health() == 0) {
        // A giver gone far or dead ends its poison now.
        buff.buffTimeEnd = Now();
        buffs.Set(i, buff);
        CleanupBuffsAt(buff.buffTimeEnd);
      } else {
        const std::int32_t hurt = WholeNumber::Clamp<std::int32_t>(-perSecond);
        giver->DealDamageAt(this, hurt, 0, 0, true, false);
        rpcOnDamageReceived.Send(*this, hurt, DamageType::Normal);
      }
    }
  }
}

}  // namespace kv
