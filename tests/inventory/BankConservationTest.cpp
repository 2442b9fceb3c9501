// Thousands of random bank and pet-bag commands, hostile indices included,
// mixed with inventory moves: every kind of unit (bound, dyed, enchanted or
// plain) keeps its count, and no slot holds a negative amount or more than a stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "player/Player.h"
#include "tests/core/entity/EntityWorld.h"
#include "tests/inventory/ItemWorlds.h"

namespace kv {
namespace {

using test::ItemNamed;

// Units by what they are: "Herb bound", "Herb dye=255", "Tonic".
void CountUnits(const SyncListItemSlot& slots, std::map<std::string, std::int64_t>& units) {
  for (const ItemSlot& slot : slots) {
    ASSERT_GE(slot.amount, 0);
    if (slot.amount == 0) continue;
    ASSERT_LE(slot.amount, slot.item.maxStack());
    const std::string text = test::Describe(slot);
    units[text.substr(text.find(' ') + 1)] += slot.amount;
  }
}

TEST(BankConservationTest, RandomCommandsNeitherMakeNorLoseNorChangeUnits) {
  test::ServerOnlyWorld world{test::WriteItemWorldData};
  Player& hero = world.Make<Player>();
  Item dyed = ItemNamed("Herb");
  dyed.dye = 0xFF;
  Item enchanted = ItemNamed("Tonic");
  enchanted.SetEnchant(EnchantType::Strenght, 1);
  const std::vector<ItemSlot> inventory = {{ItemNamed("Herb"), 14}, {test::Bound(ItemNamed("Herb")), 9}, {dyed, 20},
                                           {ItemNamed("Tonic"), 25}, {}, {enchanted, 7}};
  for (const ItemSlot& slot : inventory) hero.inventory.Add(slot);
  for (const ItemSlot& slot : {ItemSlot{ItemNamed("Herb"), 11}, {}, {ItemNamed("Cloak"), 1}, {}, {}})
    hero.inventoryBank().Add(slot);
  for (const ItemSlot& slot : {ItemSlot{}, {ItemNamed("Wolf Pup"), 1}, {}, {ItemNamed("Old Hound"), 1}})
    hero.inventoryPet().Add(slot);

  std::mt19937 random(23);
  // Two beyond either end of the list, and the extremes now and then.
  const auto index = [&random](int size) {
    if (random() % 50 == 0) return random() % 2 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return std::uniform_int_distribution<int>(-2, size + 1)(random);
  };
  const int inv = hero.inventory.size();
  const int bank = hero.inventoryBank().size();
  const int pets = hero.inventoryPet().size();
  const std::vector<std::function<void()>> commands = {
      [&] { hero.CmdInventoryToBank(index(inv)); },
      [&] { hero.CmdBankToInventory(index(bank)); },
      [&] { hero.MergeItemsBank(index(bank), index(bank)); },
      [&] { hero.SwapItemInventoryBank(index(bank), index(bank)); },
      [&] { hero.SortInventoryBankBasic(); },
      [&] { hero.SwapItemInventoryPet(index(pets), index(pets)); },
      [&] { hero.CmdSortInventoryPet(); },
      [&] { hero.CmdInventoryMerge(index(inv), index(inv)); },
      [&] { hero.CmdInventorySplit(index(inv), -1, static_cast<int>(random() % 12)); },
  };
  const auto census = [&hero] {
    std::map<std::string, std::int64_t> units;
    CountUnits(hero.inventory, units);
    CountUnits(hero.inventoryBank(), units);
    CountUnits(hero.inventoryPet(), units);
    return units;
  };
  const std::map<std::string, std::int64_t> expected = census();
  for (int step = 0; step < 4000; ++step) {
    commands[random() % commands.size()]();
    ASSERT_EQ(census(), expected) << "after command " << step;
  }
  EXPECT_EQ(expected.at("Herb bound"), 9);
}

}  // namespace
}  // namespace kv
