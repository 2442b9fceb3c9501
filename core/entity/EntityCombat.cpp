/*
 * Settles a single blow between two entities and decides who may strike whom. DealDamageAt first
 * turns a repair into healing and stops there; otherwise it scales the amount by the attacker's
 * buffs, rolls miss and block, works out the damage, lowers health and may stun. The aftermath
 * then runs for landed and failed blows alike: killer, aggro, combat times, damage messages,
 * cancelled casts and dismounting. CanAttack only answers a question and changes nothing;
 * DealDamageAt does not call it.
 */
#include <algorithm>
#include <cstdint>

#include "connection/NetworkManagerMMO.h"
#include "core/entity/Entity.h"
#include "core/entity/EntityBonusSums.h"
#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "core/tables/WholeNumber.h"
#include "events/CTFManager.h"
#include "events/FootballManager.h"
#include "engine/scene/World.h"
#include "net/NetworkServer.h"
#include "player/Player.h"
#include "world/Monster.h"
#include "world/Mount.h"
#include "world/Pet.h"

namespace kv {
namespace {

std::int64_t Truncated(float value) { return WholeNumber::Truncate<std::int64_t>(value); }

template <class Kind>
bool Is(const Entity* entity) {
  // A null entity gives false, since dynamic_cast passes null through.
  return dynamic_cast<const Kind*>(entity) != nullptr;
}

// The player is casting the skill of that name (a name it does not know matches nothing).
bool IsCasting(const Player& player, std::string_view skillName) {
  const int index = player.GetSkillIndexByName(skillName);
  // An idle player has currentSkill -1, the same value an unknown name returns, so without the
  // index test the two would match.
  return index >= 0 && player.currentSkill.get() == index;
}

}  // namespace

void Entity::DealDamageAt(Entity* entity, std::int32_t amount, float stunChance, float stunTime, bool fromDot,
                          bool fromPctDamage) {
  if (!ServerOnly<&Entity::DealDamageAt>(world())) return;
  Entity* victim = entity;
  // Chests are opened, not damaged.
  if (!victim || !victim->IsDamageable()) return;
  Player* attackerPlayer = dynamic_cast<Player*>(this);
  Player* victimPlayer = dynamic_cast<Player*>(victim);
  const bool attackerMonster = Is<Monster>(this);
  Pet* attackerPet = dynamic_cast<Pet*>(this);

  // A repair adds the raw amount, without buffs or rolls, and returns before the aftermath: no
  // aggro and no combat time.
  if (attackerPlayer && victim->IsRepairedBy(*attackerPlayer)) {
    victim->health(WholeNumber::Clamp<std::int32_t>(std::int64_t{victim->health()} + amount));
    rpcOnDamageReceived.Send(*victim, amount, DamageType::Heal);
    return;
  }

  engine::Random& random = world().random();
  // Percentages add up before they multiply: buffs of 10 and 15 give a factor of 1.25, so an
  // amount of 40 becomes 50.
  const float damageFactor = static_cast<float>(bonus_sums::Buffs(buffs, &BonusSkill::damagePctBonus)) / 100.0f + 1.0f;
  const std::int32_t buffedDamage = WholeNumber::Truncate<std::int32_t>(damageFactor * static_cast<float>(amount));
  // These values stand when the victim is invincible or insensible, so the aftermath then reports
  // a normal hit of 0.
  std::int32_t result = 0;
  DamageType kind = DamageType::Normal;

  if (!victim->invincible && !victim->isInsensible()) {
    const std::int64_t dodge = Truncated(victim->dodgeChanceCoef() * static_cast<float>(std::int64_t{victim->agility()} +
                                                                                        victim->missMin));
    const std::int64_t hit = Truncated(hitChanceCoef() * static_cast<float>(agility()));
    // In percent: dodge 30 against hit 45 gives -15, raised to 1, so no attacker is sure to hit; a
    // very agile victim still evades at most about half.
    const std::int64_t missChance = std::clamp<std::int64_t>(dodge - hit, 1, 50);

    bool landed = true;
    // Damage over time skips both rolls and lands.
    if (!fromDot) {
      bool blocked = false;
      // Drawn before the miss roll, and only for a player wearing something in the block slot.
      if (victim->WornInBlockSlot())
        blocked = random.value() < victim->EquipmentBlockTerm(level);
      // Miss is tested first, so a blow that would be both missed and blocked counts as a miss.
      if (random.value() <= static_cast<float>(missChance) / 100.0f) {
        kind = DamageType::Miss;
        landed = false;
      } else if (blocked) {
        kind = DamageType::Block;
        landed = false;
      }
    }

    if (landed) {
      // For a monster with strength 20 and buffed damage 100 against a player with defence 30: 100
      // - 30 + 20 - 30 = 60, later cut to 45 by the 0.75 factor. The value may go negative here;
      // the floor of 1 comes after the spread.
      const std::int64_t victimDefense = victim->defense();
      std::int64_t value = std::int64_t{buffedDamage} - victimDefense;
      // A monster pays its target's defence twice against players, one and a half times against the rest.
      if (attackerMonster) value += strength() - (victimPlayer ? victimDefense : victimDefense / 2);
      // Pets ignore defence.
      if (attackerPet) value = buffedDamage;
      if (Is<Monster>(victim) && (attackerPlayer || attackerPet)) {
        value = Truncated(static_cast<float>(value) * 1.4f);
        // Whole tens of levels count: 11 to 19 above gives a factor of 0.8, 25 above gives 0.6,
        // and from 50 above the value is 0. For a pet, its own level is compared.
        const std::int32_t above = victim->level.get() - level.get();
        if (above > 10)
          value = Truncated(static_cast<float>(value) * (1.0f - std::min(1.0f, static_cast<float>(above / 10) * 0.2f)));
        // The mirror case: 25 levels below gives 1.4, and the factor stops at 2.
        const std::int32_t below = level.get() - victim->level.get();
        if (below > 10)
          value = Truncated(static_cast<float>(value) * (1.0f + std::min(1.0f, static_cast<float>(below / 10) * 0.2f)));
      }
      // Drops the defence and level changes made so far, but the victim's static percentage still
      // overrides it.
      if (fromPctDamage) value = buffedDamage;
      if (victim->getStaticPercentDamage > 0)
        value = Truncated(victim->getStaticPercentDamage * static_cast<float>(victim->healthMax()));
      else if (attackerMonster)
        value = Truncated(static_cast<float>(value) * 0.75f);
      const float spread = random.Range(0.9f, 1.1f);
      std::int64_t dealt = std::max<std::int64_t>(Truncated(spread * static_cast<float>(value)), 1);
      // Doubling follows the floor, so a critical hit deals at least 2.
      if (!fromDot && random.value() < criticalChance()) {
        dealt *= 2;
        kind = DamageType::Crit;
      }
      result = WholeNumber::Clamp<std::int32_t>(dealt);
      victim->health(WholeNumber::Clamp<std::int32_t>(std::int64_t{victim->health()} - result));

      // The longer stun wins, so a new one cannot shorten it; between players a 4 second stun
      // lasts 2.
      if (stunChance > random.value()) {
        const double time = attackerPlayer && victimPlayer ? stunTime / 2 : stunTime;
        victim->stunTimeEnd = std::max(Now() + time, victim->stunTimeEnd);
      }
    }
  }

  // Aftermath of every hit, missed, blocked or ignored ones included.
  if (victim->health() == 0) {
    // A pet's kill is credited to its owner; without an owner killerNetID keeps its former value.
    if (!attackerPet) victim->killerNetID = netId();
    else if (const Player* owner = attackerPet->owner()) victim->killerNetID = owner->netId();
  }
  victim->OnAggro(this);
  const double now = Now();
  if (attackerPlayer) {
    rpcOnDamageReceived.Send(*victim, result, kind);
    if (victimPlayer) {
      victim->lastPvpTime = now;
      lastPvpTime = now;
    }
  }
  if (attackerPet) rpcOnDamageReceived.Send(*victim, result, DamageType::Pet);
  if (victimPlayer) rpcOnDamageReceived.Send(*victim, result, kind);
  lastCombatTime = now;
  victim->lastCombatTime = now;
  // Even a missed or blocked blow interrupts these two casts.
  if (victimPlayer && victimPlayer->stateId() == EntityState::CASTING) {
    if (IsCasting(*victimPlayer, "OpenChest")) victimPlayer->AddCancelAction();
    if (IsCasting(*victimPlayer, "GetFlagCTF")) victimPlayer->AddCancelAction();
  }
  // A hit throws the rider off.
  if (victimPlayer && result >= 1 && (kind == DamageType::Normal || kind == DamageType::Crit))
    if (Mount* mount = victimPlayer->activeMount()) world().Get<engine::NetworkServer>().Destroy(mount->sceneObject());
  // The hooks get the damage before defence and rolls, not the health actually lost.
  Utils::InvokeMany<"DealDamageAt_">(this, victim, buffedDamage);
}

bool Entity::CanAttack(Entity* entity) {
  Entity* victim = entity;
  if (!victim || victim == this) return false;
  // Before the PvP window: the dead are never in reach.
  if (health() <= 0 || victim->health() <= 0) return false;
  const Player* attackerPlayer = dynamic_cast<const Player*>(this);
  const Player* victimPlayer = dynamic_cast<const Player*>(victim);
  const bool bothPlayers = attackerPlayer && victimPlayer;
  // Comes before the PvP window, so a freshly respawned player is spared even there. The window in
  // turn skips the area, team, guild and safe zone checks below.
  if (bothPlayers && victim->InRespawnTimer()) return false;
  // Two players who have just exchanged hits may go on fighting anywhere.
  if (bothPlayers && InPvPTimer() && victim->InPvPTimer()) return true;
  if (bothPlayers && !inPvpArea()) return false;
  if (attackerPlayer && inFootball)
    if (const FootballManager* football = NetworkManagerMMO::footballManager.get())
      if (football->SameTeam(netId(), victim->netId())) return false;
  if (attackerPlayer && inCTF)
    if (const CTFManager* ctf = NetworkManagerMMO::ctfManager.get())
      if (ctf->SameTeam(netId(), victim->netId())) return false;
  // Members of guilds with the same name cannot fight in these zones; outside them guild and peace
  // settings are not consulted.
  if (bothPlayers && (inOpenPvpZone || inPvpGuildZone)) {
    if (inOpenPvpZone && (victimPlayer->IsPeaceDefense() || attackerPlayer->IsPeaceAttack())) return false;
    if (attackerPlayer->InGuild() && victimPlayer->InGuild() &&
        attackerPlayer->guild.get().name == victimPlayer->guild.get().name)
      return false;
  }
  if (!victim->IsAttackable()) return false;
  // One side standing in a safe zone is enough to forbid the attack, for monsters too.
  return !inSafeZone && !victim->inSafeZone;
}

void Entity::OnAggro(Entity*) {}

}  // namespace kv
