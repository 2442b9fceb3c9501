#include "player/Player.h"
#include "world/Chest.h"

namespace kv {

// The PvP, jeweler and quest rules come with the chests' own opening rules.
bool Player::CanOpenChest(const Chest* chest) const { return chest && chest->health() > 0; }

void Player::OpenChest(Chest* chest) {
  if (!CanOpenChest(chest)) return;
  chest->killerNetID = netId();
  chest->health(0);
}

}  // namespace kv
