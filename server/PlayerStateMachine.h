#pragma once

#include "core/entity/EntityState.h"

namespace kv {

class Player;

// The player's server state machine, which the game leaves to the game server:
// each frame the handler of the player's state tests the events in a fixed order
// and returns the next state at the first that holds. It starts a cast from the
// skill and look direction that CmdUseSkill stored, finishes it when its cast
// time is over (then the target queued during the cast takes over), cancels it
// on a stun or a "CancelAction" request, and brings a dead player back at the
// nearest start position on a "Respawn" request.
class PlayerStateMachine {
 public:
  static EntityState UpdateServer(Player& player);

  static EntityState UpdateServer_IDLE(Player& player);
  static EntityState UpdateServer_MOVING(Player& player);
  static EntityState UpdateServer_CASTING(Player& player);
  static EntityState UpdateServer_STUNNED(Player& player);
  static EntityState UpdateServer_DEAD(Player& player);

 private:
  // Starts the cast that currentSkill asks for when the skill's checks pass;
  // otherwise drops the request. True when it started.
  static bool StartRequestedCast(Player& player);
  static void Respawn(Player& player);
};

}  // namespace kv
