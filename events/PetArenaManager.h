#pragma once

#include "core/network/SyncLists.h"
#include "net/NetworkBehaviour.h"
#include "net/SyncVar.h"

namespace kv {

// The pet arena. Its trigger collider is also the arena: living things inside
// have inPetArena set. Its arena logic and editor data (monsters, places,
// timings) come with the game mode.
class PetArenaManager : public engine::NetworkBehaviour {
  engine::SyncVarLevel<PetArenaManager, engine::NetworkBehaviour> syncVarLevel{this};

 public:
  // Players registered in the arena, by network id.
  SyncListUInt32 playerEnteredInArena{this};
  engine::SyncVar<bool> hasActiveMonster{this, false};
  // Network time at which the next monster comes.
  engine::SyncVar<double> nextMonsterSpawn{this, 0.0};
};

}  // namespace kv
