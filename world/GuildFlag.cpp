/*
 * Matches guild names to decide who repairs the flag.
 */
#include "world/GuildFlag.h"

#include "player/Player.h"

namespace kv {

bool GuildFlag::IsRepairedBy(const Player& attacker) const {
  // rewardOwner is tested before it is dereferenced; unset, nobody repairs.
  return attacker.InGuild() && rewardOwner && *rewardOwner == attacker.guild.get().name;
}

EntityState GuildFlag::UpdateServer() { return stateId(); }

void GuildFlag::UpdateClient() {}

}  // namespace kv
