#pragma once

#include "core/entity/Entity.h"
#include "net/NetworkObjectRef.h"
#include "net/SyncVar.h"

namespace kv {

class Player;

// The base of the companions a player summons from an item and owns: pets,
// mounts and growing plants. It carries the owner link (dirty bit 0x1000, after
// the entity's twelve); the write-back of the companion's state into its item
// comes with the companions' own behaviour.
class Summonable : public Entity {
  engine::SyncVarLevel<Summonable, Entity> syncVarLevel{this};

 public:
  engine::SyncVar<engine::NetworkObjectRef> _owner{this};

  // The player whose object the owner link resolves to on this side, or none.
  Player* owner() const;
  void owner(Player* value);

  // Companions are never attacked.
  bool IsAttackable() const override { return false; }
};

}  // namespace kv
