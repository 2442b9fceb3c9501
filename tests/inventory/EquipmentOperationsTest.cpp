// Equipping, unequipping, stacks between inventory and equipment, and dyes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "core/items/EquipmentItem.h"
#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/math/Color.h"
#include "engine/runtime/Log.h"
#include "tests/inventory/InventoryFixture.h"

namespace kv {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Covers what happens between a player's inventory and three equipment slots: head, weapon and
// ammunition. Most tests send a command from Alice's client copy, step the worlds so that it
// reaches the server and the result comes back, and then check the server's player, in places the
// client's copy too. The equip rules and the dyes are called directly on the server's objects.
// Stepping between commands matters, because later ones build on the slots that earlier ones left
// behind.
constexpr int kHead = 0, kWeapon = 1, kAmmo = 2;

class EquipmentOperationsTest : public test::InventoryFixture {
 protected:
  // Gives the amounts in slot order with 0 for an empty slot, so {0, 1, 0} means that only a
  // weapon is worn.
  std::vector<int> Worn() const {
    std::vector<int> amounts;
    for (const ItemSlot& slot : alice->equipment) amounts.push_back(slot.amount);
    return amounts;
  }
  // Casting to a reference makes a wrong name fail loudly: an item that is not equipment throws
  // std::bad_cast.
  const EquipmentItem& Equipment(const char* name) {
    return dynamic_cast<const EquipmentItem&>(ScriptableItem::Get(Extensions::GetStableHashCode(name)));
  }
};

TEST_F(EquipmentOperationsTest, EquippingBindsAndTheBindingStaysWhenTakenOff) {
  Fill({{"Axe A", 1}, {"Axe B", 1}});
  Player::cmdSwapInventoryEquip.Send(Own(), 0, kHead);  // a weapon is no head piece
  worlds.Step(2);
  EXPECT_EQ(Worn(), (std::vector<int>{0, 0, 0}));
  Player::cmdSwapInventoryEquip.Send(Own(), 0, kWeapon);
  worlds.Step(2);
  // Inventory slot 1 gives up Axe B and receives Axe A, which is why the binding is looked for in
  // that slot afterwards.
  Player::cmdSwapInventoryEquip.Send(Own(), 1, kWeapon);  // onto the worn axe: they exchange
  worlds.Step(2);
  EXPECT_EQ(alice->equipment[kWeapon].item.name(), "Axe B");
  EXPECT_EQ(Names()[1], "Axe A");
  EXPECT_EQ(alice->inventory[1].item.linked, 1);
  EXPECT_EQ(Own().equipment[kWeapon].item.linked, 1) << "the client sees the binding";
}

TEST_F(EquipmentOperationsTest, ArrowsTopUpTheWornStackAndGoBackOnlyWhereTheyStack) {
  Fill({{"Arrow", 30}, {"Arrow", 10}});
  Item worn = Of("Arrow");
  worn.linked = 1;
  alice->equipment.Set(kAmmo, ItemSlot(worn, 90));
  worlds.Step(2);
  // The worn 90 take 10 of the 30 arrows to reach a full stack of 100, and 20 stay behind.
  Player::cmdMergeInventoryEquip.Send(Own(), 0, kAmmo);
  worlds.Step(2);
  EXPECT_EQ(alice->equipment[kAmmo].amount, 100);
  EXPECT_EQ(Amounts()[0], 20);
  EXPECT_EQ(alice->inventory[0].item.linked, 0) << "what stays in the inventory stays unbound";
  // The target has room for more arrows, so only the binding stands in the way. All 130 must still
  // be there: 100 worn, 20 and 10 in the inventory.
  Player::cmdMergeEquipInventory.Send(Own(), kAmmo, 1);  // bound arrows onto unbound ones
  worlds.Step(2);
  EXPECT_EQ(alice->equipment[kAmmo].amount, 100);
  EXPECT_EQ(Amounts()[1], 10);
  EXPECT_EQ(Units("Arrow"), 130);
}

TEST_F(EquipmentOperationsTest, UnequipPutsTheItemInTheFirstEmptySlotOrDoesNothing) {
  // Four relics take slots 0 to 3, which makes slot 4 the first empty one.
  Fill({{"Relic", 1}, {"Relic", 1}, {"Relic", 1}, {"Relic", 1}});
  alice->equipment.Set(kWeapon, ItemSlot(Of("Axe A"), 1));
  worlds.Step(2);
  Player::cmdUnequip.Send(Own(), kWeapon);
  worlds.Step(2);
  EXPECT_EQ(Names()[4], "Axe A");
  EXPECT_EQ(Worn(), (std::vector<int>{0, 0, 0}));

  // Putting the axe back on empties slot 4. The step must come before the relics are set, or they
  // would overwrite the axe while it still lies there.
  Player::cmdSwapInventoryEquip.Send(Own(), 4, kWeapon);
  worlds.Step(2);
  alice->inventory.Set(4, ItemSlot(Of("Relic"), 1));
  alice->inventory.Set(5, ItemSlot(Of("Relic"), 1));
  worlds.Step(2);
  Player::cmdUnequip.Send(Own(), kWeapon);  // a full inventory
  worlds.Step(2);
  EXPECT_EQ(Worn(), (std::vector<int>{0, 1, 0}));
}

TEST_F(EquipmentOperationsTest, NothingMovesWhileThePlayerIsDeadOrStunnedOrForBadIndices) {
  Fill({{"Axe A", 1}, {}, {"Arrow", 5}});
  alice->equipment.Set(kHead, ItemSlot(Of("Iron Helm"), 1));
  alice->equipment.Set(kAmmo, ItemSlot(Of("Arrow"), 5));
  worlds.Step(2);
  // Sends all four commands for one pair of indices. Nothing may ever move, so the same expected
  // amounts serve every call.
  const auto tryAll = [&](int inventoryIndex, int equipmentIndex) {
    Player::cmdSwapInventoryEquip.Send(Own(), inventoryIndex, equipmentIndex);
    Player::cmdMergeInventoryEquip.Send(Own(), inventoryIndex, equipmentIndex);
    Player::cmdMergeEquipInventory.Send(Own(), equipmentIndex, inventoryIndex);
    Player::cmdUnequip.Send(Own(), equipmentIndex);
    worlds.Step(2);
    EXPECT_EQ(Amounts(), (std::vector<int>{1, 0, 5, 0, 0, 0}));
    EXPECT_EQ(Worn(), (std::vector<int>{1, 0, 5}));
  };
  // Index 6 is one past the inventory and 3 one past the equipment. Where the equipment index is
  // valid it names the empty weapon slot, so the unequip in tryAll has nothing to take off either.
  for (const auto& [i, e] : std::vector<std::pair<int, int>>{{-1, 1}, {6, 1}, {0, 3}, {0, -1}, {INT32_MIN, INT32_MAX}})
    tryAll(i, e);
  for (const char* state : {"STUNNED", "DEAD"}) {
    Enter(state);
    // These pairs would work for an able player: an axe for the empty weapon slot, arrows onto
    // arrows, and a helm with an empty inventory slot to go to. Only the state can stop them.
    tryAll(0, kWeapon);
    tryAll(2, kAmmo);
    tryAll(1, kHead);
  }
}

TEST_F(EquipmentOperationsTest, CanEquipTestsClassUsabilityAndCategoryInThatOrder) {
  Fill({{"Iron Helm", 1}});
  // Class and level are both wrong at first. A missing level pop-up therefore shows that the class
  // test ended the check before the level was looked at.
  alice->equipmentInfo[kHead].requiredClass = "Mage";
  alice->className = "Warrior";
  LogCapture log;
  EXPECT_FALSE(Equipment("Iron Helm").CanEquip(*alice, 0, kHead));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "pop-up")) << "the class test comes before the level";
  alice->equipmentInfo[kHead].requiredClass = "Warrior";
  EXPECT_FALSE(Equipment("Iron Helm").CanEquip(*alice, 0, kHead));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "pop-up to Alice: lvl 5 is required"));
  alice->level = 5;
  EXPECT_TRUE(Equipment("Iron Helm").CanEquip(*alice, 0, kHead));
  EXPECT_FALSE(Equipment("Iron Helm").CanEquip(*alice, 0, kWeapon));
  EXPECT_EQ(Equipment("Iron Helm").FindEquipableSlotFor(*alice, 0), kHead);
  EXPECT_EQ(Equipment("Axe A").FindEquipableSlotFor(*alice, 0), kWeapon);
}

TEST_F(EquipmentOperationsTest, UsingEquipmentFromTheInventoryEquipsIt) {
  // The helm asks for level 5, so without this the use would be refused.
  alice->level = 5;
  Fill({{"Iron Helm", 1}});
  Player::cmdUseInventoryItem.Send(Own(), 0);
  worlds.Step(2);
  EXPECT_EQ(Worn(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(alice->equipment[kHead].item.linked, 1);
}

TEST_F(EquipmentOperationsTest, DyeKeepsTheStackAndClampsEveryChannel) {
  alice->equipment.Set(kAmmo, ItemSlot(Of("Arrow"), 40));
  worlds.Step(2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    engine::Color color;
    std::int32_t dye;
  };
  // Channels are clamped to 0..1, scaled by 255 and cut off: 0.5 gives 127.5 and so 0x7F, 0.25
  // gives 63.75 and so 0x3F. Infinity ends at 0xFF, negative values and NaN at 0. Alpha leaves no
  // trace in the result.
  for (const Case& c : {Case{{1.0f, 0.5f, 0.0f, 1.0f}, 0xFF7F00}, Case{{2.0f, -1.0f, nan, 1.0f}, 0xFF0000},
                        Case{{INFINITY, 0.25f, 1.5f, 0.0f}, 0xFF3FFF}}) {
    EXPECT_TRUE(alice->DyeItem("Ammo", c.color));
    worlds.Step(2);
    EXPECT_EQ(alice->equipment[kAmmo].item.dye, c.dye);
    EXPECT_EQ(Own().equipment[kAmmo].item.dye, c.dye);
    EXPECT_EQ(alice->equipment[kAmmo].amount, 40);
  }
  EXPECT_FALSE(alice->DyeItem("Head", {1, 1, 1, 1})) << "nothing worn there";
}

TEST_F(EquipmentOperationsTest, TheSameDyeTwiceStillReachesTheObservers) {
  alice->equipment.Set(kWeapon, ItemSlot(Of("Axe A"), 1));
  worlds.Step(2);
  int changes = 0;
  // Counts the changes that arrive at the client's copy, whatever arguments the callback is given.
  Own().equipment.callback = [&](auto...) { ++changes; };
  alice->DyeItemIndex(kWeapon, {0, 1, 0, 1});
  worlds.Step(2);
  // The second dye writes the value already there, so only a further callback, not the colour, can
  // show that it was sent. Stepping in between keeps the two dyes apart.
  const int once = changes;
  alice->DyeItemIndex(kWeapon, {0, 1, 0, 1});
  worlds.Step(2);
  EXPECT_GT(once, 0);
  EXPECT_GT(changes, once);
}

}  // namespace
}  // namespace kv
