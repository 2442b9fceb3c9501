#pragma once

#include <string>

#include "core/entity/Entity.h"

namespace kv {

// The flag that marks a guild's territory in an open PvP area. The entity rules
// ask it only whether a hit repairs it: a member of the guild its rewardOwner
// names repairs it. Its own synchronised name and maximum health and its frame
// come with the flag's own behaviour; until then its state stays what it is and
// its client step does nothing.
class GuildFlag : public Entity {
 public:
  bool IsRepairedBy(const Player& attacker) const override;
  EntityState UpdateServer() override;
  void UpdateClient() override;
};

}  // namespace kv
