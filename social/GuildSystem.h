#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "social/Guild.h"

namespace engine {
class World;
}

namespace kv {

// The server's registry of guilds by name, one per world (world().Get<GuildSystem>()).
// What the kill rewards need of it now: a registered guild takes experience and
// gains its levels. Founding, joining, the members' copies of the record and the
// rest of the guild rules come with the guild's own behaviour, which registers
// its guilds here.
class GuildSystem {
 public:
  explicit GuildSystem(engine::World&) {}

  std::map<std::string, Guild> guilds;

  // False when no guild of that name is registered; otherwise adds the
  // experience, with a level for each experienceMax it reaches.
  bool AddExpGuild(const std::string& guildName, std::int64_t addExp);
};

}  // namespace kv
