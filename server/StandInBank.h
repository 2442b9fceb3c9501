#pragma once

#include <cstdint>

namespace kv {

class ExtendBankItem;
class Player;

// The stand-in's rules of the bank's size. A character's bank holds exactly
// inventoryBankSize slots (nothing lies beyond what it may use), and its pet
// bag inventoryPetSize slots when it gets one.
class StandInBank {
 public:
  // Ten pages of the bank window.
  static constexpr std::int32_t kMaxSize = 300;

  // A bank and a pet bag of empty slots where the character has none; a kept
  // bank gives the size its length.
  static void Size(Player& player);
  // The item's empty slots join the bank and one item of the inventory slot is
  // used up; false, and nothing changed, when the item adds nothing or the bank
  // would pass its maximum.
  static bool Extend(Player& player, const ExtendBankItem& item, int inventoryIndex);
};

}  // namespace kv
