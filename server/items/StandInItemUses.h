#pragma once

namespace kv {

class Player;
class UsableItem;

// The stand-in's bodies of the item kinds whose use the game server decides:
// placing an object, opening a loot box, learning an emoji or a title, a grade,
// money, dyeing equipment and extending the bank. Each checks before it takes
// anything, uses up one item only when it did its work (a summoned object only
// when its item says so), and then starts the item's cooldown.
class StandInItemUses {
 public:
  // True when the use did something.
  static bool Use(Player& player, const UsableItem& item, int inventoryIndex);
};

}  // namespace kv
