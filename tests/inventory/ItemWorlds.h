#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/items/ItemSlot.h"
#include "player/Player.h"
#include "tests/player/PlayerWorld.h"
#include "world/Monster.h"

namespace kv::test {

// The items of the inventory tests, beside the entity and player tests' data:
//  - "Herb" (stacks of 20), "Tonic" (stacks of 30), "Relic" (not tradable),
//    "Cloak" (a chest piece), all with a picture, tradable and destroyable
//    unless said;
//  - "Kitten" (a pet item) and "Pony" (a mount item), with a picture and destroyable;
//  - "Bank Deed" (10 more bank slots) and "Empty Deed" (a negative extension);
//  - "Pet rename" and "Pet brush"; "Wolf Pup" (a pet, destroyable) and
//    "Old Hound" (a pet that is not);
//  - the program's own ground-item template, "Templates/Item";
//  - loot tables "Loots/Low" and "Loots/High" of usable items by minimum level.
void WriteItemWorldData(const TempResources& files);

// An item of the data by name, common and unbound.
Item ItemNamed(const std::string& name);
// The same item, bound.
Item Bound(Item item);

// A list's slots as texts with every field that may differ between copies of
// an item ("3 Herb bound dye=255 enchant=1 mode=1", "empty"), so that a
// comparison sees what item equality leaves out.
std::vector<std::string> Describe(const SyncListItemSlot& list);
std::string Describe(const ItemSlot& slot);

// Everything a command could change about a player and its target, to see
// that a refused one changed nothing.
struct Holdings {
  std::vector<std::string> inventory, equipment, bank, pets, target;
  std::int64_t gold = 0;
  std::int64_t targetGold = 0;
  friend bool operator==(const Holdings&, const Holdings&) = default;
};
Holdings HoldingsOf(const Player& player);
void PrintTo(const Holdings& holdings, std::ostream* out);

// The empty slots a test player gets.
struct HeroSizes {
  int inventory = 30;
  int equipment = 8;
  int bank = 10;
  int pets = 6;
};

// Player worlds with the inventory data, where each player gets an empty
// inventory, equipment, bank and pet bag of the given sizes, and each client
// records the pop-ups the server sends it.
class ItemWorlds : public PlayerWorlds {
 public:
  explicit ItemWorlds(int clientCount = 2);

  // A connected champion of client i with empty slots, stepped until its client sees it.
  Player& Hero(int i, const std::string& name, engine::Vector3 position = {}, HeroSizes sizes = {});
  // A goblin lying dead at the position, with the gold and the slots.
  Monster& Corpse(engine::Vector3 position, std::int64_t gold, const std::vector<ItemSlot>& slots = {});
  // What client i's owner-only pop-ups said, oldest first.
  const std::vector<std::string>& Popups(int i) const { return popups_[static_cast<std::size_t>(i)]; }

 private:
  void TapPopups(int i);
  std::vector<std::vector<std::string>> popups_;
};

}  // namespace kv::test
