// The inventory commands as the owning client sends them: what the server
// changes, what it refuses and what the client sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Log.h"
#include "inventory/operations/InventorySort.h"
#include "tests/inventory/InventoryFixture.h"

namespace kv {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Slots = std::vector<std::pair<std::string, int>>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class InventoryOperationsTest : public test::InventoryFixture {};

// Sends each split as the client would, then checks three things: the server's slots, the total
// number of pebbles, and the client's copy of the slots. A refused split shows as `after` being
// equal to the starting amounts.
TEST_F(InventoryOperationsTest, SplitMovesUnitsIntoAnEmptySlotAndKeepsAtLeastOneBehind) {
  // `before` lists just the leading slots, `after` all six. With a null `popup` the log isn't
  // examined for that case.
  struct Case {
    const char* what;
    Slots before;
    std::int32_t from, to, number;
    std::vector<int> after;
    const char* popup;
  };
  // A target of -1 asks the server to find the space. In the first case 2 of 5 pebbles leave slot
  // 0, slot 1 holds a Relic, so they land in slot 2: 3, 1, 2. Taking 5 of 5, or 1 of 1, would
  // leave nothing behind and is refused. Index 6 is the first past the end.
  const std::vector<Case> cases = {
      {"into the first space", {{"Pebble", 5}, {"Relic", 1}}, 0, -1, 2, {3, 1, 2, 0, 0, 0}, nullptr},
      {"into a chosen space", {{"Pebble", 5}}, 0, 4, 1, {4, 0, 0, 0, 1, 0}, nullptr},
      {"the whole stack", {{"Pebble", 5}}, 0, -1, 5, {5, 0, 0, 0, 0, 0}, nullptr},
      {"a single unit", {{"Pebble", 1}}, 0, -1, 1, {1, 0, 0, 0, 0, 0}, nullptr},
      {"onto an occupied slot", {{"Pebble", 5}, {"Relic", 1}}, 0, 1, 1, {5, 1, 0, 0, 0, 0}, nullptr},
      {"onto itself", {{"Pebble", 5}}, 0, 0, 1, {5, 0, 0, 0, 0, 0}, nullptr},
      {"no number", {{"Pebble", 5}}, 0, -1, 0, {5, 0, 0, 0, 0, 0}, nullptr},
      {"a negative number", {{"Pebble", 5}}, 0, -1, -3, {5, 0, 0, 0, 0, 0}, nullptr},
      {"a huge number", {{"Pebble", 5}}, 0, -1, INT32_MAX, {5, 0, 0, 0, 0, 0}, nullptr},
      {"from outside", {{"Pebble", 5}}, 6, -1, 1, {5, 0, 0, 0, 0, 0}, nullptr},
      {"to outside", {{"Pebble", 5}}, 0, 6, 1, {5, 0, 0, 0, 0, 0}, nullptr},
      {"from a negative index", {{"Pebble", 5}}, -7, -1, 1, {5, 0, 0, 0, 0, 0}, nullptr},
      {"no space",
       {{"Pebble", 5}, {"Relic", 1}, {"Relic", 1}, {"Relic", 1}, {"Relic", 1}, {"Relic", 1}},
       0, -1, 1, {5, 1, 1, 1, 1, 1}, "pop-up to Alice: No inventory space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each case because Fill leaves unlisted slots alone: the 2 pebbles that the first
    // case puts in slot 2 would otherwise still be there in the second.
    alice->inventory.Clear();
    for (int i = 0; i < 6; ++i) alice->inventory.Add(ItemSlot());
    Fill(c.before);
    const std::int64_t units = Units("Pebble");
    // Created anew per case, so a pop-up from an earlier case can't satisfy this one.
    LogCapture log;
    Player::cmdInventorySplit.Send(Own(), c.from, c.to, c.number);
    worlds.Step(2);
    EXPECT_EQ(Amounts(), c.after);
    EXPECT_EQ(Units("Pebble"), units) << "nothing made, nothing lost";
    if (c.popup) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, c.popup));
    }
    // Read from the client's copy after the steps, so this also covers the slot changes being sent
    // back.
    std::vector<int> seen;
    for (const ItemSlot& slot : Own().inventory) seen.push_back(slot.amount);
    EXPECT_EQ(seen, c.after) << "the client sees the server's slots";
  }
}

TEST_F(InventoryOperationsTest, ASplitGivesACompanionToOneSlotAlone) {
  Item pony = Of("Pony");
  engine::SceneObject& out = worlds.serverWorld.CreateObject("pony");
  // The item points at an object of the server's world. If the split went through, two slots would
  // carry the same pointer and both would lay claim to one companion.
  pony.summoned = &out;
  // Written straight into the list, since a Pony's own maximum stack is 1 and the tested command
  // would not get such a stack from normal data.
  alice->inventory.Set(0, ItemSlot(pony, 2));  // foreign data: a companion item in a stack
  worlds.Step(2);
  Player::cmdInventorySplit.Send(Own(), 0, -1, 1);
  worlds.Step(2);
  EXPECT_EQ(Amounts(), (std::vector<int>{2, 0, 0, 0, 0, 0}));
}

// Slot 1 holds plain pebbles in every case; what varies is the stack in slot 0 and the two
// indices. Units move up to the maximum stack of the target, and just when the items agree in more
// than their name.
TEST_F(InventoryOperationsTest, MergeTopsUpOnlyAStackOfUnitsEqualInEveryField) {
  Item bound = Of("Pebble");
  bound.linked = 1;
  Item dyed = Of("Pebble");
  dyed.dye = 0xFF0000;
  struct Case {
    const char* what;
    Item from;
    int fromAmount, toAmount;
    std::int32_t fromIndex, toIndex;
    std::vector<int> after;
  };
  // Pebbles stack to 5. In the first case slot 1 holds 3 and has room for 2, so 4 and 3 become 2
  // and 5. With 1 and 3 all fits and slot 0 ends empty. The bound and dyed pebbles share the hash
  // of the plain ones and differ in one field each, which is enough to refuse them.
  const std::vector<Case> cases = {
      {"what fits", Of("Pebble"), 4, 3, 0, 1, {2, 5, 0, 0, 0, 0}},
      {"all of it", Of("Pebble"), 1, 3, 0, 1, {0, 4, 0, 0, 0, 0}},
      {"onto a full stack", Of("Pebble"), 4, 5, 0, 1, {4, 5, 0, 0, 0, 0}},
      {"bound onto unbound", bound, 2, 3, 0, 1, {2, 3, 0, 0, 0, 0}},
      {"dyed onto plain", dyed, 2, 3, 0, 1, {2, 3, 0, 0, 0, 0}},
      {"another item", Of("Relic"), 2, 3, 0, 1, {2, 3, 0, 0, 0, 0}},
      {"onto itself", Of("Pebble"), 2, 3, 0, 0, {2, 3, 0, 0, 0, 0}},
      {"onto an empty slot", Of("Pebble"), 2, 3, 0, 2, {2, 3, 0, 0, 0, 0}},
      {"out of range", Of("Pebble"), 2, 3, 0, 99, {2, 3, 0, 0, 0, 0}},
      {"from a negative index", Of("Pebble"), 2, 3, -1, 1, {2, 3, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewriting these two slots is enough to reset the inventory, as no case expects units in
    // slots 2 to 5.
    alice->inventory.Set(0, ItemSlot(c.from, c.fromAmount));
    alice->inventory.Set(1, ItemSlot(Of("Pebble"), c.toAmount));
    worlds.Step(2);
    Player::cmdInventoryMerge.Send(Own(), c.fromIndex, c.toIndex);
    worlds.Step(2);
    EXPECT_EQ(Amounts(), c.after);
    // The amounts alone would not show a merge that copied the binding or the dye onto the plain
    // stack.
    EXPECT_EQ(alice->inventory[1].item.linked, 0) << "a plain stack stays plain";
    EXPECT_EQ(alice->inventory[1].item.dye, 0);
  }
}

TEST_F(InventoryOperationsTest, SwappingExchangesTwoSlotsWithEveryField) {
  Item bound = Of("Relic");
  bound.linked = 1;
  Fill({{}, {"Pebble", 4}});
  // Set separately because Fill builds items by name and can't give them a binding. The Relic goes
  // to the slot that Fill left empty.
  alice->inventory.Set(0, ItemSlot(bound, 2));
  worlds.Step(2);
  // Swaps that must change nothing: a target one past the end, a negative source, and a slot with
  // itself. The Relic staying in slot 0 shows it.
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 6}, {-1, 1}, {0, 0}}) {
    Player::cmdSwapInventoryInventory.Send(Own(), from, to);
    worlds.Step(2);
    EXPECT_EQ(Names()[0], "Relic");
  }
  Player::cmdSwapInventoryInventory.Send(Own(), 0, 1);
  worlds.Step(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Pebble", "Relic", "", "", "", ""}));
  EXPECT_EQ(Own().inventory[1].item.linked, 1) << "the binding travels with the item, also to the client";
}

// Follows one trash slot through its uses: a second item thrown away replaces the first for good,
// an item that isn't `destroyable` stays out by either route, and an empty slot takes the trash
// back.
TEST_F(InventoryOperationsTest, TheTrashKeepsOnlyTheLastItemAndGivesItBack) {
  Fill({{"Pebble", 3}, {"Red Potion", 2}, {"Relic", 1}});
  Player::cmdSwapInventoryTrash.Send(Own(), 0);
  worlds.Step(2);
  Player::cmdSwapInventoryTrash.Send(Own(), 1);
  worlds.Step(2);
  EXPECT_EQ(Amounts(), (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(Own().trash.get().item.name(), "Red Potion") << "the pebbles are gone";
  // Neither of these two commands may go through. The first would move the Relic out of slot 2;
  // the second would exchange it with the trash, which comes to the same thing. The trash still
  // holding 2 potions tells it apart from the single Relic.
  Player::cmdSwapInventoryTrash.Send(Own(), 2);  // not destroyable
  Player::cmdSwapTrashInventory.Send(Own(), 2);  // onto what may not be thrown away
  worlds.Step(2);
  EXPECT_EQ(Names()[2], "Relic");
  EXPECT_EQ(alice->trash.get().amount, 2);
  // Slot 4 is empty, so nothing goes the other way and the trash ends empty.
  Player::cmdSwapTrashInventory.Send(Own(), 4);
  worlds.Step(2);
  EXPECT_EQ(Names()[4], "Red Potion");
  EXPECT_EQ(alice->trash.get().amount, 0);
}

TEST_F(InventoryOperationsTest, AnItemWhoseCompanionIsOutNeverGoesToTheTrash) {
  Item pony = Of("Pony");
  engine::SceneObject& out = worlds.serverWorld.CreateObject("pony");
  pony.summoned = &out;
  alice->inventory.Set(0, ItemSlot(pony, 1));
  // The trash starts with a Pebble so that a change in either direction shows: the Pebble would be
  // replaced in the trash or turn up in slot 0.
  alice->trash = ItemSlot(Of("Pebble"), 1);
  worlds.Step(2);
  Player::cmdSwapInventoryTrash.Send(Own(), 0);
  worlds.Step(2);
  Player::cmdSwapTrashInventory.Send(Own(), 0);  // the trash back onto it would throw it away
  worlds.Step(2);
  EXPECT_EQ(Names()[0], "Pony");
  EXPECT_EQ(alice->trash.get().item.name(), "Pebble");
}

// Goes through an unbinding that succeeds, one with nothing to unbind and one without a token, in
// that order and on the same inventory.
TEST_F(InventoryOperationsTest, UnbindingClearsTheBindingOfOneStackForOneToken) {
  Item bound = Of("Pebble");
  bound.linked = 1;
  Fill({{"Pebble", 2}, {}, {"Unbind item", 2}});
  alice->inventory.Set(1, ItemSlot(bound, 3));
  worlds.Step(2);
  LogCapture log;
  Player::cmdUnbindItem.Send(Own(), 1);
  worlds.Step(2);
  // The 3 pebbles from slot 1 lose their binding and join the 2 in slot 0, which makes exactly the
  // full stack of 5. One of the 2 tokens is gone.
  EXPECT_EQ(Amounts(), (std::vector<int>{5, 0, 1, 0, 0, 0}));
  EXPECT_EQ(alice->inventory[0].item.linked, 0);
  Player::cmdUnbindItem.Send(Own(), 0);  // unbound already: the token stays
  worlds.Step(2);
  EXPECT_EQ(Amounts(), (std::vector<int>{5, 0, 1, 0, 0, 0}));
  // Has to be checked before the next part, because the same capture then takes in the pop-up
  // expected there.
  EXPECT_FALSE(log.Contains(LogLevel::Info, "pop-up"));

  // With the tokens removed and a bound stack put back, the same command must leave the binding
  // alone and tell the player why.
  alice->inventory.Set(2, ItemSlot());
  alice->inventory.Set(1, ItemSlot(bound, 3));
  worlds.Step(2);
  Player::cmdUnbindItem.Send(Own(), 1);
  worlds.Step(2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "pop-up to Alice: You need Grail of skills"));
  EXPECT_EQ(alice->inventory[1].item.linked, 1);
}

TEST_F(InventoryOperationsTest, UnboundUnitsJoinAnEarlierUnboundStack) {
  // Seven unbound and three bound of one item of stacks of 10: one stack of ten.
  Item bound = Of("Red Potion");
  bound.linked = 1;
  Fill({{"Red Potion", 7}, {}, {"Unbind item", 1}});
  alice->inventory.Set(1, ItemSlot(bound, 3));
  worlds.Step(2);
  Player::cmdUnbindItem.Send(Own(), 1);
  worlds.Step(2);
  // The only token is used up as well, so slot 2 is also empty.
  EXPECT_EQ(Amounts(), (std::vector<int>{10, 0, 0, 0, 0, 0}));
}

TEST_F(InventoryOperationsTest, NameSortHashMixesTheEvenAndOddUnits) {
  // "Axe B" hashes 3 higher than "Axe A". The sort puts the greater hash first among items of one
  // type, which is why the next test expects Axe B ahead of Axe A.
  EXPECT_EQ(InventorySort::NameSortHash("Axe A"), -2141787375);
  EXPECT_EQ(InventorySort::NameSortHash("Axe B"), -2141787372);
  // Worked out in unsigned arithmetic, where the product wraps; in signed arithmetic the overflow
  // would be undefined.
  EXPECT_EQ(InventorySort::NameSortHash(""), static_cast<std::int32_t>(5381u + 5381u * 1566083941u));
}

TEST_F(InventoryOperationsTest, SortPutsPotionsThenEquipmentThenWarpItemsFirstAndMerges) {
  struct Case {
    Slots before;
    std::vector<std::string> names;
    std::vector<int> amounts;
  };
  // In the second case the pebbles come as 3, 4 and 1. Their total of 8 with a maximum stack of 5
  // becomes one stack of 5 and one of 3.
  const std::vector<Case> cases = {
      {{{"Axe A", 1}, {"Red Potion", 1}, {}, {"Warp Scroll", 1}, {"Axe B", 1}},
       {"Red Potion", "Axe B", "Axe A", "Warp Scroll", "", ""},
       {1, 1, 1, 1, 0, 0}},
      {{{}, {"Pebble", 3}, {"Relic", 1}, {"Pebble", 4}, {"Arrow", 5}, {"Pebble", 1}},
       {"Arrow", "Relic", "Pebble", "Pebble", "", ""},
       {5, 1, 5, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    // The first case leaves slot 5 unlisted, and it is still empty from the set-up; the second
    // lists all six, so nothing carries over.
    Fill(c.before);
    Player::cmdSortInventory.Send(Own());
    worlds.Step(2);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(Amounts(), c.amounts);
  }
}

TEST_F(InventoryOperationsTest, OnlyTheSortRunsWhileThePlayerIsDeadOrStunned) {
  Fill({{}, {"Pebble", 3}, {"Pebble", 1}, {"Unbind item", 1}});
  // The stun has to come first: Enter brings on "DEAD" by setting the health to 0, and it doesn't
  // raise it again for a later state.
  for (const char* state : {"STUNNED", "DEAD"}) {
    Enter(state);
    Player::cmdSwapInventoryInventory.Send(Own(), 1, 0);
    Player::cmdInventoryMerge.Send(Own(), 2, 1);
    Player::cmdInventorySplit.Send(Own(), 1, -1, 1);
    Player::cmdSwapInventoryTrash.Send(Own(), 1);
    worlds.Step(2);
    // One check covers all four commands, since each would alter the amounts if it ran: the swap
    // moves the 3, the merge makes 4, the split opens another slot and the trash takes the
    // pebbles.
    EXPECT_EQ(Amounts(), (std::vector<int>{0, 3, 1, 1, 0, 0})) << state;
  }
  // Sent while Alice is dead. The sort closes the gap at slot 0 and joins the pebbles, 3 and 1 to
  // 4.
  Player::cmdSortInventory.Send(Own());
  worlds.Step(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unbind item", "Pebble", "", "", "", ""}));
  EXPECT_EQ(Amounts(), (std::vector<int>{1, 4, 0, 0, 0, 0}));
}

TEST_F(InventoryOperationsTest, ASlotOfferedInATradeStaysWhatWasOffered) {
  Fill({{"Pebble", 4}, {"Pebble", 1}, {}, {"Relic", 1}});
  // The offer holds the slot's index, not the item, so a change to slot 1 would change what the
  // other side has been offered.
  alice->tradeOfferItems.Add(1);
  worlds.Step(2);
  // Held as functions so that each command is sent, with the client's copy looked up, when its
  // turn comes. They touch slot 1 as source and as target, and the sort could move any slot.
  const std::vector<std::function<void()>> moves = {
      [&] { Player::cmdSwapInventoryInventory.Send(Own(), 1, 2); },
      [&] { Player::cmdInventoryMerge.Send(Own(), 1, 0); },
      [&] { Player::cmdInventoryMerge.Send(Own(), 0, 1); },
      [&] { Player::cmdInventorySplit.Send(Own(), 0, 1, 1); },
      [&] { Player::cmdSwapInventoryTrash.Send(Own(), 1); },
      [&] { Player::cmdSortInventory.Send(Own()); },
  };
  for (const auto& move : moves) {
    move();
    worlds.Step(2);
    EXPECT_EQ(Amounts(), (std::vector<int>{4, 1, 0, 1, 0, 0}));
  }
  // Shows that the refusals depend on the offered slot and that an open offer doesn't block the
  // whole inventory: the Relic moves from slot 3 to slot 2.
  Player::cmdSwapInventoryInventory.Send(Own(), 3, 2);  // slots the offer does not name
  worlds.Step(2);
  EXPECT_EQ(Amounts(), (std::vector<int>{4, 1, 1, 0, 0, 0}));
}

TEST_F(InventoryOperationsTest, TheLookUpsByNameCountOccupiedSlots) {
  Fill({{}, {"Pebble", 3}, {"Relic", 1}, {"Pebble", 2}});
  EXPECT_EQ(alice->GetItemAmountInInventory("Pebble"), 5);
  EXPECT_EQ(alice->GetItemAmountInInventory("Arrow"), 0);
  // The first matching slot is returned, so 3 and not the 2 further on, while the amount above
  // adds both up to 5. A name that isn't held gives a default slot.
  EXPECT_EQ(alice->GetItemSlotInInventory("Pebble").amount, 3);
  EXPECT_EQ(alice->GetItemSlotInInventory("Arrow"), ItemSlot());
}

}  // namespace
}  // namespace kv
