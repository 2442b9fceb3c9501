/*
 * Decides whom the player may attack and what PvP status an attack brings. The statuses are buffs,
 * so they are tested by looking for an active buff and started by adding or refreshing one.
 * OnDamageDealtToPlayer runs after the damage is applied and moves the attacker towards offender
 * or murderer, while CanAttack is the test of whether a target is allowed.
 */
#include "core/skills/Buff.h"
#include "core/skills/BuffSkill.h"
#include "core/support/SideCheck.h"
#include "player/Player.h"
#include "world/GuildFlag.h"
#include "world/Monster.h"
#include "world/Pet.h"

namespace kv {

bool Player::IsMurderer() const { return HasActiveBuffOf(murdererBuff); }

bool Player::IsOffender() const { return HasActiveBuffOf(offenderBuff); }

bool Player::IsPvpOn() const { return HasActiveBuffOf(pvpBuff); }

bool Player::IsPetLooter() const { return HasActiveBuffOf(petLooterBuff); }

// A status without a definition is skipped; otherwise the buff starts now at level 1.
void Player::StartStatus(const BuffSkill* definition) {
  if (definition) AddOrRefreshBuff(Buff(this, *definition, 1, Now()));
}

void Player::StartMurderer() { StartStatus(murdererBuff); }

void Player::StartOffender() { StartStatus(offenderBuff); }

void Player::StartPeaceRespawn() { StartStatus(peaceRespawn); }

void Player::StartPvp() { StartStatus(pvpBuff); }

// A fight is legitimate when the attacker stands in guild territory belonging to either side's
// guild.
bool Player::isLegitPvp(const Player& playerTarget) const {
  if (!ServerOnly<&Player::isLegitPvp>(world())) return false;
  const engine::NullableString& territory = inGuildTerritory();
  return territory && !territory->empty() &&
         (*territory == playerTarget.guild.get().name || *territory == guild.get().name);
}

void Player::OnDamageDealtToPlayer(Player& victim) {
  if (!ServerOnly<&Player::OnDamageDealtToPlayer>(world())) return;
  if (!victim.inOpenPvpZone) return;
  // Attacking ends one's own respawn protection.
  if (HasActiveBuffOf(peaceRespawn)) RemoveBuff(peaceRespawn->name());
  // Fighting on guild ground, or against an offender or murderer, leaves the attacker's status as
  // it was, even on a kill.
  if (isLegitPvp(victim) || victim.IsOffender() || victim.IsMurderer()) return;
  if (victim.health() == 0) {
    StartMurderer();
    // The protection goes to the victim, not to the killer.
    victim.StartPeaceRespawn();
  } else if (!IsMurderer()) {
    StartOffender();
  }
}

// Pets are never attacked (the entity rules refuse it), so a hit on one changes no status.
void Player::OnDamageDealtToPet(Pet&) { ServerOnly<&Player::OnDamageDealtToPet>(world()); }

bool Player::CanAttack(Entity* entity) {
  if (const auto* other = dynamic_cast<const Player*>(entity))
    if (party.get().partyId > 0 && other->party.get().partyId > 0 && party.get().Contains(other->name())) return false;
  if (const auto* monster = dynamic_cast<const Monster*>(entity))
    if (monster->isGuard && !IsMurderer()) return false;
  if (!Entity::CanAttack(entity)) return false;
  // Passing the entity rules is not enough: the target must also be one of these three types.
  return dynamic_cast<const Monster*>(entity) || dynamic_cast<const Player*>(entity) ||
         dynamic_cast<const GuildFlag*>(entity);
}

}  // namespace kv
