#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/Template.h"
#include "player/Player.h"
#include "tests/core/entity/EntityWorld.h"

namespace kv::test {

// The entity test worlds with a player as the game makes it: with its
// owner-only component and its name carried to every client. Beside the entity
// tests' data (and what `more` writes): the template "Templates/Champion" and a
// "HaircutTicket" item.
class PlayerWorlds : public EntityWorlds {
 public:
  explicit PlayerWorlds(int clientCount = 2, const EntityData::MoreData& more = {});

  const engine::Template& champion() const;
  // A champion named `name` spawned as client i's player.
  Player& AddChampion(int i, const std::string& name, engine::Vector3 position = {});
  // Sends what a client that ignores the rules would send: the call with these
  // argument bytes, on client i's copy of the player.
  void Forge(int i, const Player& original, std::int32_t hash, std::span<const std::uint8_t> arguments);
};

}  // namespace kv::test
