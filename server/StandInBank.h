#pragma once

namespace kv {

class Player;

// The stand-in's rules of the bank's size. A character's bank holds exactly
// inventoryBankSize slots (nothing lies beyond what it may use), and its pet
// bag inventoryPetSize slots when it gets one.
class StandInBank {
 public:
  // A bank and a pet bag of empty slots where the character has none; a kept
  // bank gives the size its length.
  static void Size(Player& player);
};

}  // namespace kv
