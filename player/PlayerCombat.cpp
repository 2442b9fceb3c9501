/*
 * Turns a hit by the player into damage and then into what follows from it: reward claims,
 * experience, quest progress, PvP status and pet behaviour. DealDamageAt applies the damage first
 * and then picks a handler by the target's type; a monster left at 0 health leads to RewardKill on
 * the player who holds its claim. There KillShare computes an amount and GainFromKill books it,
 * both asking TrainingType so that the amount and its destination agree. OnDeath covers the
 * player's own death, including the experience it costs.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/skills/Buff.h"
#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "core/tables/WholeNumber.h"
#include "engine/assets/Template.h"
#include "engine/scene/World.h"
#include "net/NetworkConnection.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "player/NavMeshAgent2D.h"
#include "player/OnlinePlayers.h"
#include "player/Player.h"
#include "player/movement/NetworkNavMeshAgentRubberbanding2D.h"
#include "player/Ratio.h"
#include "social/GuildSystem.h"
#include "world/Monster.h"
#include "world/Pet.h"

namespace kv {
namespace {

// The kill experience is balanced over 20 levels and gives 1 beyond 12.
constexpr int kMaxLevelDifference = 20;
constexpr int kLevelDifferenceStop = 12;
// Guild experience of a kill by at least three members of one guild.
constexpr std::int64_t kGuildExperience = 10;
constexpr int kGuildMembersNeeded = 3;
constexpr std::int64_t kPetExperience = 10;

// 1 + the sum of a bonus over the buffs, in millionths.
std::int64_t BuffFactor(const SyncListBuff& buffs, float (Buff::*bonus)() const) {
  // Bonuses add up instead of multiplying: buffs of 0.5 and 0.25 give 1,750,000 millionths, and an
  // empty list leaves the factor at 1.
  std::int64_t factor = Ratio::kUnit;
  for (const Buff& buff : buffs) factor += Ratio::Millionths((buff.*bonus)());
  return factor;
}

void ShowTo(Entity& over, const Player& receiver, std::int64_t amount, DamageType kind) {
  // The message carries 32 bits, so a larger amount is clamped to that range before sending.
  Entity::targetOnDamageReceived.SendTo(over, receiver.connectionToClient(), WholeNumber::Clamp<std::int32_t>(amount),
                                        kind);
}

}  // namespace

void Player::DealDamageAt(Entity* entity, std::int32_t amount, float stunChance, float stunTime, bool fromDot,
                          bool fromPctDamage) {
  if (!ServerOnly<&Player::DealDamageAt>(world())) return;
  // A target already at 0 health is skipped, so hitting a dead monster does not reward the same
  // kill twice.
  if (!entity || entity->health() <= 0) return;
  // Has to come before the handlers below: they read the health left after this hit to tell a kill
  // from a wound.
  Entity::DealDamageAt(entity, amount, stunChance, stunTime, fromDot, fromPctDamage);
  if (auto* monster = dynamic_cast<Monster*>(entity)) OnDamageDealtToMonster(*monster);
  else if (auto* victim = dynamic_cast<Player*>(entity)) OnDamageDealtToPlayer(*victim);
  else if (auto* pet = dynamic_cast<Pet*>(entity)) OnDamageDealtToPet(*pet);
  if (Pet* pet = activePet(); pet && pet->autoAttack) pet->OnAggro(entity);
  Utils::InvokeMany<"DealDamageAt_">(this, entity, amount);
}

void Player::OnDamageDealtToMonster(Monster& monster) {
  if (!ServerOnly<&Player::OnDamageDealtToMonster>(world())) return;
  // The first player to hit claims the reward.
  if (monster.hasRewardOwner && !monster.rewardOwner) monster.rewardOwner = name();
  if (monster.health() != 0) return;
  Player* rewarded = this;
  // The claim outranks the last hit. If the claimant is not found online, the player who landed
  // the killing hit is rewarded instead.
  if (monster.hasRewardOwner && monster.rewardOwner && *monster.rewardOwner != name())
    if (Player* claimant = onlinePlayers().Find(*monster.rewardOwner)) rewarded = claimant;
  rewarded->RewardKill(monster);
}

void Player::RewardKill(Monster& monster) {
  const Party& team = party.get();
  const std::vector<Player*> members = team.partyId > 0 ? GetPartyMembersInProximity() : std::vector<Player*>{};
  // The buff bonus is the rewarded player's, for every member.
  const std::int64_t bonus = BuffFactor(buffs, &Buff::bonusXP);
  if (team.partyId > 0 && team.shareExperience) {
    std::string guildName;
    int guildMembers = 0;
    for (Player* member : members) {
      if (member->InGuild() && (guildName.empty() || member->guild.get().name == guildName)) {
        guildName = member->guild.get().name;
        ++guildMembers;
      }
      // The divisor is the number of members found nearby, not the size of the party.
      const std::int64_t share = member->KillShare(monster, static_cast<int>(members.size()));
      member->GainFromKill(Ratio::Scaled(bonus, share).Truncate());
      ShowTo(*member, *member, share, DamageType::Experience);
    }
    if (guildMembers >= kGuildMembersNeeded && world().Get<GuildSystem>().AddExpGuild(guildName, kGuildExperience))
      for (Player* member : members)
        if (member->InGuild() && member->guild.get().name == guildName)
          ShowTo(*member, *member, kGuildExperience, DamageType::Guild);
  } else {
    // A party that does not share experience comes here too: the rewarded player takes the kill as
    // if alone.
    const std::int64_t gain = Ratio::Scaled(bonus, KillShare(monster, 1)).Truncate();
    GainFromKill(gain);
    ShowTo(*this, *this, gain, DamageType::Experience);
  }
  if (Pet* pet = activePet()) {
    // The pet's base is a flat amount, not a part of the monster's experience, and a monster
    // without reward experience gives the pet nothing.
    const std::int64_t base = monster.rewardExperience > 0 ? kPetExperience : 0;
    const std::int64_t petGain = Ratio::Scaled(BuffFactor(buffs, &Buff::bonusPetXP), base).Truncate();
    pet->experience(WholeNumber::AddSaturated(pet->experience(), petGain));
    ShowTo(*pet, *this, petGain, DamageType::Experience);
  }
  // Quest progress reaches the nearby party members even when experience is not shared.
  if (team.partyId > 0) {
    for (Player* member : members) member->QuestsOnKilled(monster);
  } else {
    QuestsOnKilled(monster);
  }
}

std::int64_t Player::KillShare(const Monster& monster, int memberCount) const {
  // Training takes what one kill gives the trained skill, whatever the party.
  if (const std::optional<ExperienceType> trained = TrainingType())
    return BalanceExpReward(GetSkillExperienceByKill(*trained), level, monster.level, kMaxLevelDifference,
                            kLevelDifferenceStop);
  // If RewardExperience gives 100 for three members, each starts from 34, rounded up. A monster 10
  // levels above the member raises that to 34 * 30 / 20 = 51. With a member bonus of 0.1, the two
  // other members add 10.2, rounded to 10, for a share of 61.
  return CalculatePartyExperienceShare(monster.RewardExperience(*this, monster.level), memberCount,
                                       Party::BonusExperiencePerMember, level, monster.level, kMaxLevelDifference,
                                       kLevelDifferenceStop);
}

void Player::GainFromKill(std::int64_t gain) {
  if (const std::optional<ExperienceType> trained = TrainingType())
    AddSkillExperience(*trained, gain);
  else
    SetExperience(WholeNumber::AddSaturated(experience(), gain));
}

// Nearby means observing this player: the list is built from the connections that observe its
// network identity, filtered by party names. The player itself is listed only if its own
// connection is among them.
std::vector<Player*> Player::GetPartyMembersInProximity() const {
  std::vector<Player*> members;
  const Party& team = party.get();
  if (team.partyId <= 0) return members;
  for (const auto& [id, connection] : netIdentity().observers())
    if (engine::NetworkIdentity* identity = connection->identity())
      if (auto* player = identity->GetComponent<Player>(); player && team.Contains(player->name()))
        members.push_back(player);
  return members;
}

void Player::OnAggro(Entity* entity) {
  if (!isServer()) return;
  if (Pet* pet = activePet(); pet && pet->defendOwner) pet->OnAggro(entity);
}

void Player::OnDeath() {
  if (!ServerOnly<&Player::OnDeath>(world())) return;
  Entity::OnDeath();
  // Dying counts as leaving the fight 15 s earlier.
  lastCombatTime = lastCombatTime - 15.0;
  if (corpsePrefab) {
    const engine::Vector3 position = transform().position();
    const engine::Vector2 at = agent ? agent->truePosition() : engine::Vector2(position.x, position.y);
    engine::SceneObject& corpse = world().Instantiate(*corpsePrefab, {at.x, at.y, 0});
    world().Get<engine::NetworkServer>().Spawn(corpse);
  }
  // The percentage is used as a fraction: 0.05 of an experienceMax of 200 costs 10. With only 4
  // experience left, SetExperience receives -6 and takes the missing 6 out of the level below, or
  // stops at 0 on level 1.
  const std::int64_t loss = Ratio::Scaled(Ratio::Millionths(deathExperienceLossPercent), experienceMax()).Nearest();
  SetExperience(WholeNumber::AddSaturated(experience(), -loss));
  // The owner stops where the server has it.
  if (NetworkNavMeshAgentRubberbanding2D* movement = rubberbanding.get()) movement->ResetMovement();
  Utils::InvokeMany<"OnDeath_">(this);
}

}  // namespace kv
