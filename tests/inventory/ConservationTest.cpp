// Thousands of random commands, the hostile ones included, against a small
// inventory, trash, equipment and bank: no unit is made or lost, except what a throw
// overwrites in the trash and the token an unbinding uses up, and no slot holds
// a negative amount or more than a stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/inventory/InventoryFixture.h"

namespace kv {
namespace {

// Runs 4000 random commands straight on the server's player and compares the totals per item name
// with a running expectation after each one. Two events may lower that expectation: a throw that
// overwrites the trash, and an unbinding that spends a token. Both are recognised by comparing the
// state before and after the call. The worlds step only now and then, and at the end the client's
// inventory must match the server's.
class ConservationTest : public test::InventoryFixture {
 protected:
  std::map<std::string, std::int64_t> Totals() const {
    std::map<std::string, std::int64_t> totals;
    for (const char* name : {"Pebble", "Arrow", "Axe A", "Axe B", "Unbind item"}) totals[name] = Units(name);
    return totals;
  }
  // It returns void because gtest's ASSERT macros need that; a failed one leaves this helper at
  // once.
  static void ExpectSound(const SyncListItemSlot& slots) {
    for (const ItemSlot& slot : slots) {
      ASSERT_GE(slot.amount, 0);
      if (slot.amount > 0) {
        ASSERT_LE(slot.amount, slot.item.maxStack()) << slot.item.name();
      }
    }
  }
};

TEST_F(ConservationTest, RandomCommandsNeitherMakeNorLoseItems) {
  Item bound = Of("Pebble");
  bound.linked = 1;
  Item dyed = Of("Arrow");
  dyed.dye = 0x00FF00;
  // Slot 4 is left empty here and filled with bound pebbles below, so Fill has to come first. With
  // the bank's stacks the set-up lays down 4 + 2 + 3 + 5 + 1 = 15 pebbles and 60 + 70 = 130
  // arrows.
  Fill({{"Pebble", 4}, {"Arrow", 60}, {"Axe A", 1}, {"Unbind item", 10}, {}, {"Pebble", 2}});
  alice->inventory.Set(4, ItemSlot(bound, 3));
  alice->equipment.Set(2, ItemSlot(dyed, 70));
  alice->equipment.Set(1, ItemSlot(Of("Axe B"), 1));
  alice->inventoryBank().Set(0, ItemSlot(Of("Pebble"), 5));
  alice->inventoryBank().Set(2, ItemSlot(bound, 1));
  worlds.Step(2);

  std::mt19937 random(17);
  // Mostly indices in range, sometimes just outside, now and then anything.
  const auto index = [&random](int size) {
    // Of 20 picks, one gives an arbitrary int, one gives -1, one gives the first index past the
    // end, and 17 stay in range. The size must be positive, since it is also the divisor.
    const int pick = static_cast<int>(random() % 20);
    if (pick == 0) return static_cast<int>(random());
    if (pick == 1) return -1;
    if (pick == 2) return size;
    return static_cast<int>(random() % static_cast<unsigned>(size));
  };
  const auto number = [&random]() {
    // Split amounts are mostly 0 to 7, one time in ten 0 down to -4, and one time in ten an
    // arbitrary int.
    const int pick = static_cast<int>(random() % 10);
    if (pick == 0) return static_cast<int>(random());
    if (pick == 1) return -static_cast<int>(random() % 5);
    return static_cast<int>(random() % 8);
  };
  const int inv = alice->inventory.size();
  const int eq = alice->equipment.size();
  const int bank = alice->inventoryBank().size();
  const std::vector<std::function<void()>> commands = {
      [&] { alice->CmdSwapInventoryInventory(index(inv), index(inv)); },
      [&] { alice->CmdInventoryMerge(index(inv), index(inv)); },
      [&] { alice->CmdInventorySplit(index(inv), random() % 2 ? -1 : index(inv), number()); },
      [&] { alice->CmdSwapTrashInventory(index(inv)); },
      [&] { alice->CmdSwapInventoryEquip(index(inv), index(eq)); },
      [&] { alice->CmdMergeInventoryEquip(index(inv), index(eq)); },
      [&] { alice->CmdMergeEquipInventory(index(eq), index(inv)); },
      [&] { alice->CmdUnequip(index(eq)); },
      [&] { alice->CmdUnbindItem(index(inv)); },
      [&] { alice->CmdSortInventory(); },
      [&] { alice->CmdInventoryToBank(index(inv)); },
      [&] { alice->CmdBankToInventory(index(bank)); },
      [&] { alice->SwapItemInventoryBank(index(bank), index(bank)); },
      [&] { alice->MergeItemsBank(index(bank), index(bank)); },
  };

  std::map<std::string, std::int64_t> expected = Totals();
  for (int step = 0; step < 4000; ++step) {
    // This has to be a copy: the throw changes the trash, and the old content is what gets
    // subtracted from the expectation.
    const ItemSlot trashBefore = alice->trash.get();
    if (random() % 25 == 0) {
      const int thrown = index(inv);
      // The range test comes first because the index may be any int. A filled slot that is empty
      // afterwards marks a throw that went through; if the trash held 5 pebbles, the expected
      // pebbles then fall by 5.
      const bool occupied = thrown >= 0 && thrown < inv && alice->inventory[thrown].amount > 0;
      alice->CmdSwapInventoryTrash(thrown);
      // A throw destroys what the trash held.
      if (occupied && alice->inventory[thrown].amount == 0 && trashBefore.amount > 0)
        expected[trashBefore.item.name()] -= trashBefore.amount;
    } else {
      // Only a fall of exactly one token is accepted as an unbinding. Any other change leaves the
      // expectation alone and fails the comparison below.
      const std::int64_t tokens = Units("Unbind item");
      commands[random() % commands.size()]();
      // An unbinding uses one token up.
      if (Units("Unbind item") == tokens - 1) --expected["Unbind item"];
    }
    ASSERT_EQ(Totals(), expected) << "after command " << step;
    ExpectSound(alice->inventory);
    ExpectSound(alice->equipment);
    ExpectSound(alice->inventoryBank());
    const ItemSlot& trash = alice->trash.get();
    ASSERT_GE(trash.amount, 0);
    if (trash.amount > 0) {
      ASSERT_LE(trash.amount, trash.item.maxStack());
    }
    // Up to a hundred commands pile up between steps, so the client has to catch up on many
    // changes at once.
    if (step % 100 == 0) worlds.Step(1);
  }
  worlds.Step(2);
  for (int i = 0; i < inv; ++i) EXPECT_EQ(Own().inventory[i], alice->inventory[i]) << "the client's slot " << i;
  // Throws can destroy pebbles and arrows, and a run that had lost them all would prove little.
  EXPECT_GT(expected["Pebble"] + expected["Arrow"], 0) << "the run kept something to move";
}

}  // namespace
}  // namespace kv
