// Items on the ground: dropping whole stacks, the same drop on every client,
// reservations, decay, the administrator's clean-up, and the level-bracket
// loot tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/items/ScriptableItem.h"
#include "engine/scene/World.h"
#include "inventory/ground/ItemDrop.h"
#include "inventory/loot/ScriptableLoots.h"
#include "player/Player.h"
#include "tests/inventory/ItemWorlds.h"

namespace kv {
namespace {

using test::Describe;
using test::ItemNamed;

// Follows items from a player's slot to the ground in a server world with two clients, and on to
// their removal. A drop command empties the slot and creates an ItemDrop on the server, which the
// clients then show as copies of their own. Tests read the drops of each world separately, because
// reservation and decay are decided on the server while the clients only display them. Timers are
// written directly and the worlds stepped past them. The last test needs no drops and checks the
// loot tables alone.
std::vector<ItemDrop*> DropsIn(const engine::World& world) { return world.FindObjectsOfType<ItemDrop>(); }

class GroundItemTest : public ::testing::Test {
 protected:
  // Commands are sent from this copy of Alice on client 0, while alice itself is the server's
  // object.
  Player& Own() { return *worlds.Copy<Player>(0, alice); }
  // Alice throws the slot away and the drop lands on every side.
  void Drop(bool fromEquipment, int index) {
    if (fromEquipment) Player::cmdDropItemFromEquipment.Send(Own(), index);
    else Player::cmdDropItemFromInventory.Send(Own(), index);
    // Eight steps take 0.8 s, long enough for the toss to land and for both clients to receive the
    // drop.
    worlds.Step(8);
  }
  ItemDrop& OnlyDrop() {
    const std::vector<ItemDrop*> drops = DropsIn(worlds.serverWorld);
    // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(drops.size(), 1u);
    return *drops.front();
  }

  // The worlds are declared before the heroes because both heroes are created from them and
  // members are initialised in that order.
  test::ItemWorlds worlds{2};
  Player& alice = worlds.Hero(0, "Alice");
  Player& bob = worlds.Hero(1, "Bob", {0, 10, 0});
};

TEST_F(GroundItemTest, EveryClientShowsTheSameDropWithItsNameGradeDyeAndEnchantment) {
  Item herb = ItemNamed("Herb");
  herb.rarety = 2;
  herb.dye = 0x00FF00;
  herb.SetEnchant(EnchantType::Strenght, 2);
  alice.inventory.Set(4, {herb, 20});
  // Fixes the direction of the toss, so the landing point can be compared exactly with {1, 0}.
  alice.lookDirection = {1, 0};
  Drop(false, 4);
  EXPECT_EQ(alice.inventory[4].amount, 0) << "the whole stack leaves";
  const ItemDrop& original = OnlyDrop();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::vector<ItemDrop*> copies = DropsIn(worlds.clientWorld(i));
    ASSERT_EQ(copies.size(), 1u);
    ItemDrop& copy = *copies.front();
    EXPECT_EQ(copy.name(), "Herb");
    ASSERT_NE(copy.Definition(), nullptr);
    EXPECT_EQ(copy.amount.get(), 20);
    EXPECT_EQ(copy.rarety.get(), 2);
    EXPECT_EQ(copy.dye.get(), 0x00FF00);
    // Compared with the server's own value instead of a constant. The non-zero check further down
    // keeps this from passing with 0 on both sides.
    EXPECT_EQ(copy.enchant.get(), original.enchant.get());
    EXPECT_EQ(copy.endingPoint.get(), (engine::Vector2{1, 0})) << "one step ahead";
    EXPECT_TRUE(copy.IsNotMoving()) << "the toss has landed";
    EXPECT_FALSE(copy.isAsleep()) << "a client keeps its look up to date";
    EXPECT_EQ(copy.playerAttribution.get(), 0u);
  }
  EXPECT_TRUE(original.IsNotMoving());
  EXPECT_TRUE(original.isAsleep()) << "a server alone has no more to do for a landed drop each frame";
  EXPECT_NE(original.enchant.get(), 0);
  EXPECT_FALSE(original.uniqueId.empty());
  // A second drop near the first lands one unit away instead, in some direction.
  alice.inventory.Set(0, {ItemNamed("Tonic"), 3});
  Drop(false, 0);
  const std::vector<ItemDrop*> drops = DropsIn(worlds.serverWorld);
  ASSERT_EQ(drops.size(), 2u);
  const auto second = std::ranges::find_if(drops, [](const ItemDrop* d) { return d->name() == "Tonic"; });
  ASSERT_NE(second, drops.end());
  // The direction is not fixed for a second drop, so only the distance from the origin is checked,
  // with a small tolerance for rounding.
  EXPECT_NEAR((*second)->endingPoint.get().magnitude(), 1.0f, 1e-5f);
}

TEST_F(GroundItemTest, ABoundOrUntradableDropIsTheDroppersForGoodAlsoFromTheEquipment) {
  struct Case {
    const char* what;
    bool fromEquipment;
    Item item;
    bool reserved;
  };
  const std::vector<Case> cases = {
      {"free from the inventory", false, ItemNamed("Herb"), false},
      {"bound from the inventory", false, test::Bound(ItemNamed("Herb")), true},
      {"untradable from the inventory", false, ItemNamed("Relic"), true},
      {"free from the equipment", true, ItemNamed("Cloak"), false},
      {"bound from the equipment", true, test::Bound(ItemNamed("Cloak")), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (c.fromEquipment ? alice.equipment : alice.inventory).Set(2, {c.item, 1});
    Drop(c.fromEquipment, 2);
    ItemDrop& drop = OnlyDrop();
    // An attribution of 0 means the drop is reserved for nobody; otherwise it carries the
    // dropper's network id.
    EXPECT_EQ(drop.playerAttribution.get(), c.reserved ? alice.netId() : 0u);
    EXPECT_EQ(drop.onlyToOwner, c.reserved);
    // Well past the attribution time: a reservation for good stays.
    drop.decayTime = drop.attributionTime - 10;
    // Twelve steps are 1.2 s, so at least one beat of the once-a-second countdown passes and gets
    // the chance to end a reservation.
    worlds.Step(12);
    EXPECT_EQ(drop.playerAttribution.get(), c.reserved ? alice.netId() : 0u);
    // The drop has to go before the next case, since OnlyDrop expects exactly one in the world.
    worlds.serverWorld.DestroyImmediate(drop.sceneObject());
    worlds.Step(2);
  }
}

TEST_F(GroundItemTest, ARefusedDropChangesNothing) {
  alice.inventory.Set(0, {ItemNamed("Herb"), 5});
  alice.inventory.Set(1, {ItemNamed("Pet rename"), 1});  // no picture
  alice.inventory.Set(2, {ItemNamed("Old Hound"), 1});   // not destroyable
  alice.inventory.Set(3, {ItemNamed("Kitten"), 1});
  ItemSlot ridden(ItemNamed("Pony"), 1);
  // The item points to an object that exists in the world, which marks the mount as being out and
  // its item as not droppable.
  ridden.item.summoned = &worlds.serverWorld.CreateObject("Pony out in the world");
  alice.inventory.Set(4, ridden);
  alice.equipment.Set(0, {ItemNamed("Cloak"), 1});
  alice.equipment.Set(1, {ItemNamed("Kitten"), 1});
  // This pony has no summoned object, yet it must stay too: an equipped mount item is refused
  // either way.
  alice.equipment.Set(2, {ItemNamed("Pony"), 1});
  // Slot 0 holds a plain herb that could be dropped otherwise; being offered in a trade is what
  // keeps it.
  alice.tradeOfferItems.Add(0);
  const test::Holdings before = test::HoldingsOf(alice);
  for (const int index : {-1, 0, 1, 2, 3, 4, 5, 30, 1 << 30}) {
    SCOPED_TRACE(index);
    alice.CmdDropItemFromInventory(index);
    // The cloak in equipment slot 0 is droppable, so index 0 is swapped for 8 here. The cloak gets
    // its turn below, where the casting state alone has to stop the drop.
    alice.CmdDropItemFromEquipment(index == 0 ? 8 : index);
  }
  alice._state = "CASTING";
  alice.CmdDropItemFromEquipment(0);
  worlds.Step(2);
  EXPECT_EQ(test::HoldingsOf(alice), before);
  EXPECT_TRUE(DropsIn(worlds.serverWorld).empty());
  // A mount's item whose mount is in the stable leaves the inventory like any other.
  alice._state = "IDLE";
  // Slot 5 was empty during the refusals and is filled only after the holdings were compared.
  // Without a summoned object this pony does drop.
  alice.inventory.Set(5, {ItemNamed("Pony"), 1});
  alice.CmdDropItemFromInventory(5);
  EXPECT_EQ(DropsIn(worlds.serverWorld).size(), 1u);
}

TEST_F(GroundItemTest, ADropDecaysAtOrBelowZeroAndOnTheServerAlone) {
  alice.inventory.Set(0, {ItemNamed("Herb"), 5});
  Drop(false, 0);
  ItemDrop& drop = OnlyDrop();
  // Counting down by one gives 1.5, 0.5 and -0.5, so a test for exactly 0 would miss it. The third
  // beat removes the drop, within the 3.5 s stepped below.
  drop.decayTime = 2.5f;  // never exactly 0
  // If the client counted as well, its copy would fall below zero on the first beat and be gone
  // after the first 1.5 s.
  DropsIn(worlds.clientWorld(1)).front()->decayTime = 0.5f;
  worlds.StepSeconds(1.5);
  EXPECT_EQ(DropsIn(worlds.clientWorld(1)).size(), 1u) << "a client's countdown removes nothing";
  worlds.StepSeconds(2);
  EXPECT_TRUE(DropsIn(worlds.serverWorld).empty());
  EXPECT_TRUE(DropsIn(worlds.clientWorld(0)).empty());
  EXPECT_TRUE(DropsIn(worlds.clientWorld(1)).empty());
}

// The drops share one countdown queue: each must still step once a second from
// its own start, whatever becomes of the others.
TEST_F(GroundItemTest, EveryDropCountsDownOnItsOwnBeatWhateverBecomesOfTheOthers) {
  // Amounts 1, 2 and 3 tell the drops apart in a failure message.
  for (int slot = 0; slot < 3; ++slot) {
    alice.inventory.Set(slot, {ItemNamed("Herb"), slot + 1});
    Drop(false, slot);  // 0.8 s apart: three beats
  }
  std::vector<ItemDrop*> drops = DropsIn(worlds.serverWorld);
  ASSERT_EQ(drops.size(), 3u);
  // All three get the same value while their beats stay offset, so any difference at the end comes
  // from a missed or an extra beat.
  for (ItemDrop* drop : drops) drop->decayTime = 100;
  worlds.StepSeconds(2);
  worlds.serverWorld.DestroyImmediate(drops[1]->sceneObject());
  // The destroyed drop's pointer must leave the list, because the last loop reads every entry. The
  // other two see 2 + 3 = 5 beats, from 100 to 95.
  drops.erase(drops.begin() + 1);
  worlds.StepSeconds(3);
  for (const ItemDrop* drop : drops) EXPECT_EQ(drop->decayTime, 95) << drop->amount.get();
}

TEST_F(GroundItemTest, OnlyAnAdministratorClearsTheGroundOfDrops) {
  for (int slot = 0; slot < 2; ++slot) alice.inventory.Set(slot, {ItemNamed("Herb"), slot + 1});
  Drop(false, 0);
  Drop(false, 1);
  Player::cmdMsgDeleteItems.Send(Own());
  worlds.Step(3);
  EXPECT_EQ(DropsIn(worlds.serverWorld).size(), 2u);
  // The request is the same as the one before, so the level set on the server is the only thing
  // that can change the outcome.
  alice.m_AdminLevel = 2;
  worlds.Step(2);
  Player::cmdMsgDeleteItems.Send(Own());
  worlds.Step(3);
  EXPECT_TRUE(DropsIn(worlds.serverWorld).empty());
  EXPECT_TRUE(DropsIn(worlds.clientWorld(1)).empty());
}

TEST(LootTableTest, UsableItemsFallInTheBracketOfTheirMinimumLevel) {
  test::ServerOnlyWorld world{test::WriteItemWorldData};
  // A null table gives an empty list here, so a bracket without loot compares as no names instead
  // of crashing.
  const auto names = [](const std::vector<ItemDropChance>* chances) {
    std::vector<std::string> found;
    if (chances)
      for (const ItemDropChance& chance : *chances) found.push_back(chance.item->name());
    return found;
  };
  EXPECT_EQ(names(ScriptableLoots::GetDropForLevel(9)), (std::vector<std::string>{"Elixir", "Draught"}))
      << "no entry without an item, no item that is not usable";
  // Levels 0 and 9 share a bracket and must give the same items in the same order.
  EXPECT_EQ(names(ScriptableLoots::GetDropForLevel(0)), names(ScriptableLoots::GetDropForLevel(9)));
  EXPECT_EQ(names(ScriptableLoots::GetDropForLevel(49)), std::vector<std::string>{"Greaves"});
  // Level 40 finds a table like level 49 does, while level 10, just past the first bracket, has
  // none.
  EXPECT_TRUE(ScriptableLoots::HasDropForLevel(40));
  EXPECT_FALSE(ScriptableLoots::HasDropForLevel(10));
}

}  // namespace
}  // namespace kv
