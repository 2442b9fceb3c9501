#pragma once

#include "events/TeamGameManager.h"

namespace kv {

// The capture-the-flag arena's state. It registers itself with the network
// manager when it starts, where the attack rules find it; its editor data
// (flags, entry points, drops) comes with the game mode.
class CTFManager : public TeamGameManager {
 protected:
  void Start() override;
};

}  // namespace kv
