#pragma once

#include "events/TeamGameManager.h"

namespace kv {

// The football arena's state. It registers itself with the network manager
// when it starts, where the attack rules find it; its editor data (ball, doors,
// entry points, drops) comes with the game mode.
class FootballManager : public TeamGameManager {
 protected:
  void Start() override;
};

}  // namespace kv
