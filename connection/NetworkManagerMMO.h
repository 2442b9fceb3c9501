#pragma once

#include "engine/scene/Object.h"

namespace kv {

class CTFManager;
class FootballManager;

// The game's network manager. For now it holds only the statics the attack
// rules read: the game-mode managers, none until each registers itself when it
// starts. One set per program, like every static of the game.
class NetworkManagerMMO {
 public:
  static inline engine::Ref<FootballManager> footballManager;
  static inline engine::Ref<CTFManager> ctfManager;
};

}  // namespace kv
