#pragma once

#include <cstdint>

#include "core/network/SyncLists.h"
#include "net/NetworkBehaviour.h"
#include "net/SyncVar.h"

namespace kv {

// The synchronised state that the football and capture-the-flag managers share:
// the two teams (players' network ids), when the next match begins and whether
// entry is open. The match itself is the game server's.
class TeamGameManager : public engine::NetworkBehaviour {
  engine::SyncVarLevel<TeamGameManager, engine::NetworkBehaviour> syncVarLevel{this};

 public:
  SyncListUInt32 team1{this};
  SyncListUInt32 team2{this};
  // Network time at which the next match begins.
  engine::SyncVar<double> nextPartyBegin{this, 0.0};
  // 1: entry is open; any other value: closed.
  engine::SyncVar<std::uint8_t> partyState{this, 0};

  // Both network ids are in team1, or both in team2.
  bool SameTeam(std::uint32_t a, std::uint32_t b) const;
};

}  // namespace kv
