/*
 * Checks how an entity's inventory and equipment lists answer adding, removing, counting and
 * searching, with a monster on a server-only world as the subject. Tests fill the goblin's slots,
 * act on them, and compare the bare amounts read back as one row of numbers. Slots keep their
 * position throughout, so both the contents and the order in which they are touched are pinned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "core/support/Extensions.h"
#include "core/items/Item.h"
#include "core/items/ScriptableItem.h"
#include "tests/core/entity/EntityWorld.h"
#include "world/Monster.h"

namespace kv {
namespace {

Item ItemOf(const char* name) { return Item(ScriptableItem::Get(Extensions::GetStableHashCode(name))); }

class EntityInventoryTest : public ::testing::Test {
 protected:
  // An inventory of the given amounts of potions (stacks of 10); 0 is an empty slot.
  void Fill(std::initializer_list<int> amounts) {
    // Add appends, so the list order is the slot order. An empty slot still carries the potion as
    // its item, with amount 0.
    for (int amount : amounts) goblin.inventory.Add(ItemSlot(potion, amount));
  }
  std::vector<int> Amounts() const {
    std::vector<int> amounts;
    for (const ItemSlot& slot : goblin.inventory) amounts.push_back(slot.amount);
    return amounts;
  }

  // Members initialise in declaration order, so the world must stand above the goblin that is made
  // in it.
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  Item potion = ItemOf("Potion");
};

TEST_F(EntityInventoryTest, AddingTopsUpStacksFirstThenFillsEmptySlotsInOrder) {
  Fill({0, 0, 0, 7, 0, 0});
  goblin.inventory.Set(1, ItemSlot(ItemOf("Shield"), 1));
  goblin.inventory.Set(2, ItemSlot(ItemOf("Shield"), 1));
  goblin.inventory.Set(4, ItemSlot(ItemOf("Shield"), 1));
  EXPECT_FALSE(goblin.InventoryAdd(potion, 24)) << "10 + 10 + 3 of room";
  EXPECT_EQ(Amounts(), (std::vector<int>{0, 1, 1, 7, 1, 0}));
  // 3 units top up slot 3, then 10 go to slot 0 and the last 7 to slot 5.
  EXPECT_TRUE(goblin.InventoryAdd(potion, 20));
  EXPECT_EQ(Amounts(), (std::vector<int>{10, 1, 1, 10, 1, 7}));
  EXPECT_EQ(goblin.InventoryCount(potion), 27);
  EXPECT_EQ(goblin.InventorySlotsFree(), 0);
  EXPECT_EQ(goblin.FirstInventorySpace(), -1);
}

// A stack holds only units equal in every field: joining one must not bind,
// unbind, recolour or disenchant anything.
TEST_F(EntityInventoryTest, OnlyUnitsEqualInEveryFieldShareAStack) {
  const std::vector<std::function<void(Item&)>> differences = {
      [](Item& i) { i.linked = 1; },       [](Item& i) { i.dye = 0x00FF00; }, [](Item& i) { i.enchant = 0x0100; },
      [](Item& i) { i.mode = 1; },         [](Item& i) { i.shiny = true; },   [](Item& i) { i.rarety = 2; },
      [](Item& i) { i.summonedLevel = 3; }};
  for (std::size_t k = 0; k < differences.size(); ++k) {
    SCOPED_TRACE(k);
    // Fill only appends, so without this the slots of the previous round would stay in front.
    goblin.inventory.Clear();
    Fill({5, 0});
    Item other = potion;
    differences[k](other);
    // Slot 0 has room for these 2 units, so a comparison that missed the field would give 7 and 0.
    EXPECT_TRUE(goblin.InventoryAdd(other, 2));
    EXPECT_EQ(Amounts(), (std::vector<int>{5, 2}));
    EXPECT_TRUE(goblin.inventory[0].item.StacksWith(potion)) << "the stack keeps its own fields";
    EXPECT_TRUE(goblin.inventory[1].item.StacksWith(other)) << "the new units keep theirs";
    // The 2 units leave room for 8 more in slot 1, and the 5 plain potions in slot 0 offer them
    // none.
    EXPECT_FALSE(goblin.InventoryCanAdd(other, 9)) << "no room beside the full slots";
    EXPECT_TRUE(goblin.InventoryCanAdd(potion, 5));
  }
}

TEST_F(EntityInventoryTest, CanAddCountsTheRoomOfStacksAndEmptySlots) {
  Fill({8});
  EXPECT_TRUE(goblin.InventoryCanAdd(potion, 2));
  EXPECT_FALSE(goblin.InventoryCanAdd(potion, 3));
  EXPECT_TRUE(goblin.InventoryCanAdd(potion, 0));
  goblin.inventory.Clear();
  EXPECT_FALSE(goblin.InventoryCanAdd(potion, 0)) << "an inventory without slots takes nothing";
}

TEST_F(EntityInventoryTest, RemovingTakesAllOrNothing) {
  Fill({2, 0, 1, 4});
  EXPECT_FALSE(goblin.InventoryRemove(potion, 8)) << "7 are held";
  EXPECT_EQ(Amounts(), (std::vector<int>{2, 0, 1, 4})) << "a failed removal loses nothing";
  // Slot 0 gives 2, slot 2 gives 1, and slot 3 gives the remaining 2 of its 4.
  EXPECT_TRUE(goblin.InventoryRemove(potion, 5));
  EXPECT_EQ(Amounts(), (std::vector<int>{0, 0, 0, 2})) << "stacks drain in order and stay as empty slots";
}

TEST_F(EntityInventoryTest, FindingByNameSkipsEmptySlotsWithTheirStaleItems) {
  Fill({0, 3});
  EXPECT_EQ(goblin.GetInventoryIndexByName("Potion"), 1);
  EXPECT_EQ(goblin.GetInventoryIndexByName("Shield"), -1);
  EXPECT_EQ(goblin.InventorySlotsOccupied(), 1);
}

TEST_F(EntityInventoryTest, EquipmentQueries) {
  for (int slot = 0; slot < 4; ++slot) goblin.equipment.Add({});
  EXPECT_EQ(goblin.GetEquippedWeaponCategory(), "");
  EXPECT_EQ(goblin.GetRandomEquipmentIndex(), -1);
  goblin.equipment.Set(0, ItemSlot(potion, 20));  // a stack is never picked
  goblin.equipment.Set(2, ItemSlot(ItemOf("Longbow"), 1));
  goblin.equipment.Set(3, ItemSlot(ItemOf("Shield"), 1));
  EXPECT_EQ(goblin.GetEquippedWeaponIndex(), 2);
  EXPECT_EQ(goblin.GetEquippedWeaponCategory(), "BowLong");
  EXPECT_EQ(goblin.GetEquipmentIndexByName("Shield"), 3);
  // The pick is random. If it were uniform over all four slots, 20 draws would miss slots 0 and 1
  // about once in a million runs.
  for (int draw = 0; draw < 20; ++draw) {
    const int index = goblin.GetRandomEquipmentIndex();
    EXPECT_TRUE(index == 2 || index == 3) << index;
  }
}

}  // namespace
}  // namespace kv
