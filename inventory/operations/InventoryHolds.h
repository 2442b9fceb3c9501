#pragma once

namespace kv {

class Player;

// The inventory slots that a trade offer or a craft under way names by index.
// While one does, nothing may move, split, merge or change such a slot (a sort
// or an unbinding, which may touch any slot, waits for no slot to be held), so
// that what is offered or crafted is what the player chose.
class InventoryHolds {
 public:
  static bool Holds(const Player& player, int inventoryIndex);
  static bool HoldsAny(const Player& player);
};

}  // namespace kv
