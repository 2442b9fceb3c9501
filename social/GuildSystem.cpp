/*
 * Adds experience to a registered guild and turns it into levels, keeping the remainder.
 */
#include "social/GuildSystem.h"

#include "core/tables/WholeNumber.h"

namespace kv {

bool GuildSystem::AddExpGuild(const std::string& guildName, std::int64_t addExp) {
  const auto found = guilds.find(guildName);
  if (found == guilds.end()) return false;
  Guild& guild = found->second;
  guild._experience = WholeNumber::AddSaturated(guild._experience, addExp);
  // From level 0, 25,000 experience pays 10,000 and then 11,000, leaving level 2 with 4,000.
  for (std::int64_t need = guild.experienceMax(); need > 0 && guild._experience >= need; need = guild.experienceMax()) {
    guild._experience -= need;
    ++guild.level;
  }
  return true;
}

}  // namespace kv
