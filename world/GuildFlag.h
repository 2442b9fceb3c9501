#pragma once

#include <string>

#include "core/entity/Entity.h"

namespace kv {

// The flag that marks a guild's territory in an open PvP area. The entity rules
// read only that an entity is a flag and its rewardOwner (the owning guild's
// name): a member of that guild who hits it repairs it. Its own synchronised
// name and maximum health and its frame come with the flag's own behaviour;
// until then its state stays what it is and its client step does nothing.
class GuildFlag : public Entity {
 public:
  std::string UpdateServer() override;
  void UpdateClient() override;
};

}  // namespace kv
