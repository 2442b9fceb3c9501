// The bank: whole slots in and out, stacking that keeps what each unit carries,
// and its look-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/Player.h"
#include "tests/core/entity/EntityWorld.h"
#include "tests/inventory/ItemWorlds.h"

namespace kv {
namespace {

using test::Describe;
using test::ItemNamed;

// Puts one player into a server-only world and drives the bank by calling its methods directly on
// that player. Each test lays out inventory and bank with Fill, runs a deposit, withdrawal, merge,
// swap or sort, then compares the lists as text such as "5 Herb bound", so a lost dye, binding or
// enchantment shows up like a wrong amount. Refused moves are checked the same way, against a
// description taken beforehand.
class BankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) hero.inventory.Add(ItemSlot());
  }
  // Replaces the whole list, so the number of slots given is also the room the list has: {{tonic,
  // 1}} leaves an inventory of a single slot.
  void Fill(SyncListItemSlot& list, const std::vector<ItemSlot>& slots) {
    list.Clear();
    for (const ItemSlot& slot : slots) list.Add(slot);
  }

  test::ServerOnlyWorld world{test::WriteItemWorldData};
  Player& hero = world.Make<Player>();
};

Item Dyed(Item item) {
  item.dye = 0xFF0000;
  return item;
}

Item Enchanted(Item item) {
  item.SetEnchant(EnchantType::Strenght, 1);
  return item;
}

TEST_F(BankTest, AStackGoesInWholeOntoTheStacksItMayJoinFirstOrNotAtAll) {
  const Item herb = ItemNamed("Herb");  // stacks of 20
  const Item tonic = ItemNamed("Tonic");
  struct Case {
    const char* what;
    std::vector<ItemSlot> bank;
    ItemSlot moved;
    std::vector<std::string> after;  // the bank; empty when nothing moves
  };
  // In the first case 5 of the 25 herbs top the stack of 15 up to 20 and the other 20 fill the
  // empty slot exactly. The second case takes that slot away, leaving room for 5, and the whole
  // move is refused instead of being split.
  const std::vector<Case> cases = {
      {"tops the stack up, then fills the empty slot", {{herb, 15}, {}, {tonic, 7}}, {herb, 25},
       {"20 Herb", "20 Herb", "7 Tonic"}},
      {"without the empty slot it does not fit", {{herb, 15}, {tonic, 7}}, {herb, 25}, {}},
      {"a bound stack takes no free units", {{test::Bound(herb), 5}, {}}, {herb, 5}, {"5 Herb bound", "5 Herb"}},
      {"free units take no bound ones", {{herb, 5}, {}}, {test::Bound(herb), 5}, {"5 Herb", "5 Herb bound"}},
      {"nor another dye", {{Dyed(herb), 5}, {}}, {herb, 5}, {"5 Herb dye=16711680", "5 Herb"}},
      {"nor another enchantment", {{Enchanted(herb), 5}, {herb, 5}}, {herb, 5}, {"5 Herb enchant=1", "10 Herb"}},
      {"an item that would only stack onto another kind", {{Enchanted(herb), 5}}, {herb, 5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(hero.inventoryBank(), c.bank);
    // The moved stack lies at index 1 between two empty slots, the index the command is given
    // below.
    Fill(hero.inventory, {{}, c.moved, {}});
    const std::vector<std::string> bankBefore = Describe(hero.inventoryBank());
    hero.CmdInventoryToBank(1);
    // An empty expectation stands for a refusal, which must leave both the bank and the offered
    // stack as they were.
    if (c.after.empty()) {
      EXPECT_EQ(Describe(hero.inventoryBank()), bankBefore);
      EXPECT_EQ(Describe(hero.inventory[1]), Describe(c.moved));
    } else {
      EXPECT_EQ(Describe(hero.inventoryBank()), c.after);
      EXPECT_EQ(hero.inventory[1], ItemSlot()) << "the emptied slot keeps no item";
    }
  }
}

TEST_F(BankTest, AStackComesOutWholeWhenTheInventoryHasRoomForIt) {
  const Item tonic = ItemNamed("Tonic");  // stacks of 30
  Fill(hero.inventoryBank(), {{tonic, 30}, {}});
  Fill(hero.inventory, {{tonic, 1}});
  hero.CmdBankToInventory(0);
  EXPECT_EQ(Describe(hero.inventoryBank()), (std::vector<std::string>{"30 Tonic", "empty"})) << "room for 29 only";
  // The refusal above left all 30 in the bank, so the same stack is tried again. With one more
  // slot, 29 units top up the single tonic and the last one goes into the empty slot.
  Fill(hero.inventory, {{tonic, 1}, {}});
  hero.CmdBankToInventory(0);
  EXPECT_EQ(Describe(hero.inventory), (std::vector<std::string>{"30 Tonic", "1 Tonic"}));
  EXPECT_EQ(hero.inventoryBank()[0], ItemSlot());
}

TEST_F(BankTest, TheSortMovesFilledSlotsForwardAndMergesEqualStacks) {
  const Item herb = ItemNamed("Herb");  // stacks of 20
  struct Case {
    std::vector<ItemSlot> bank;
    std::vector<std::string> after;
  };
  // Merging fills the earlier stack first: 12 + 13 = 25 herbs become 20 and 5. Free and bound
  // herbs stay apart although both stacks have room.
  const std::vector<Case> cases = {
      {{{}, {}, {ItemNamed("Tonic"), 3}}, {"3 Tonic", "empty", "empty"}},
      {{{herb, 12}, {herb, 13}}, {"20 Herb", "5 Herb"}},
      {{{herb, 12}, {test::Bound(herb), 13}}, {"12 Herb", "13 Herb bound"}},
  };
  for (const Case& c : cases) {
    Fill(hero.inventoryBank(), c.bank);
    hero.SortInventoryBankBasic();
    EXPECT_EQ(Describe(hero.inventoryBank()), c.after);
  }
}

TEST_F(BankTest, BadOrEmptySlotsMoveNothing) {
  const Item herb = ItemNamed("Herb");
  Fill(hero.inventoryBank(), {{herb, 2}, {}});
  Fill(hero.inventory, {{herb, 3}, {}});
  const test::Holdings before = test::HoldingsOf(hero);
  // Both lists have two slots, so the same indices suit both commands: one below the range, the
  // empty slot, one past the end, and one far beyond.
  for (const int index : {-1, 1, 2, 1 << 30}) {
    SCOPED_TRACE(index);
    hero.CmdInventoryToBank(index);
    hero.CmdBankToInventory(index);
    EXPECT_EQ(test::HoldingsOf(hero), before);
  }
}

TEST_F(BankTest, AnInventorySlotOfferedInATradeStaysWhereItIs) {
  const Item herb = ItemNamed("Herb");
  Fill(hero.inventory, {{herb, 3}, {}});
  Fill(hero.inventoryBank(), {{herb, 2}, {}});
  // The offer list holds inventory indices, so this offers the stack of 3 herbs in slot 0.
  hero.tradeOfferItems.Add(0);
  const test::Holdings before = test::HoldingsOf(hero);
  hero.CmdInventoryToBank(0);
  hero.CmdBankToInventory(0) ;
  EXPECT_EQ(test::HoldingsOf(hero), before) << "neither the offered stack leaves nor do units join it";
}

TEST_F(BankTest, MergesAndLookUpsSeeOnlyFilledSlotsOfTheSameKindOfUnit) {
  const Item herb = ItemNamed("Herb");
  Fill(hero.inventoryBank(), {{herb, 4}, {test::Bound(herb), 3}, {herb, 18}, {ItemNamed("Tonic"), 0}});
  EXPECT_FALSE(hero.MergeItemsBank(1, 0)) << "bound onto free";
  EXPECT_FALSE(hero.MergeItemsBank(0, 0));
  EXPECT_FALSE(hero.MergeItemsBank(0, 9));
  // Slot 2 has room for 2 of the 4 herbs, so a partial merge still counts as success and leaves 2
  // behind in slot 0.
  EXPECT_TRUE(hero.MergeItemsBank(0, 2));
  EXPECT_EQ(Describe(hero.inventoryBank()), (std::vector<std::string>{"2 Herb", "3 Herb bound", "20 Herb", "empty"}));
  EXPECT_EQ(hero.GetBankIndexByName("Herb"), 0);
  EXPECT_EQ(hero.GetBankIndexByName("Tonic"), -1) << "held only by an empty slot";
  hero.SwapItemInventoryBank(0, 2);
  EXPECT_EQ(Describe(hero.inventoryBank()[0]), "20 Herb");
}

}  // namespace
}  // namespace kv
