// The stand-in's pick-up of ground items (reach, reservation, room, the whole
// pile) and its filling of corpses from the level-bracket loot tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "inventory/ground/ItemDrop.h"
#include "player/Player.h"
#include "server/StandInServer.h"
#include "tests/inventory/ItemWorlds.h"
#include "world/Monster.h"

namespace kv {
namespace {

using test::Describe;
using test::ItemNamed;

class StandInItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both need health, since a player at zero health is refused the pick-up, as the dead case
    // below shows.
    for (Player* player : {&alice, &bob}) player->health(100);
    alice.lookDirection = {0, 1};
    worlds.Step(2);
  }
  // Alice's drop of the item, resting at (0, 1); its object on the server.
  ItemDrop& Dropped(const Item& item, int amount) {
    alice.inventory.Set(0, {item, amount});
    // The command goes out from Alice's copy on her own client and names slot 0, which was filled
    // on the server just before. The steps that follow give it time to arrive and the drop time to
    // come to rest.
    Player::cmdDropItemFromInventory.Send(*worlds.Copy<Player>(0, alice), 0);
    worlds.Step(8);
    const std::vector<ItemDrop*> drops = worlds.serverWorld.FindObjectsOfType<ItemDrop>();
    EXPECT_EQ(drops.size(), 1u);
    return *drops.front();
  }
  // The player stands there on the server and on its own client.
  void Place(int i, Player& player, engine::Vector3 at) {
    player.transform().position(at);
    // The client decides from its own copy whether to ask and the server decides from its own
    // whether to give, so both positions have to agree.
    worlds.Copy<Player>(i, player)->transform().position(at);
  }
  std::size_t DropsLeft(const engine::World& world) const { return world.FindObjectsOfType<ItemDrop>().size(); }

  test::ItemWorlds worlds{2};
  StandInServer& server = StandInServer::InstallIn(worlds.serverWorld);
  Player& alice = worlds.Hero(0, "Alice");
  // Bob has just two slots, so a test can fill his inventory with two stacks.
  Player& bob = worlds.Hero(1, "Bob", {0, -0.5f, 0}, {.inventory = 2});
};

TEST_F(StandInItemsTest, APileGoesWholeToAPlayerInReachWhoMayTakeItAndHasRoom) {
  Item herb = ItemNamed("Herb");
  herb.dye = 0x3366FF;
  herb.rarety = 1;
  struct Case {
    const char* what;
    Item item;
    std::function<void()> set;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"in reach, with room", herb, [] {}, true},
      {"reserved for Alice", test::Bound(herb), [] {}, false},
      {"too far", herb, [&] { bob.transform().position({0, -2.0f, 0}); }, false},
      {"no room for the whole pile", herb, [&] {
         // Both of Bob's slots already hold 19 of the same herb, and they cannot take in 5 more
         // between them. The pile is refused whole, with no part of it used to top up the stacks.
         bob.inventory.Set(0, {herb, 19});
         bob.inventory.Set(1, {herb, 19});
       },
       false},
      {"dead", herb, [&] { bob.health(0); }, false},
  };
  // The cases share one world, so each ends by undoing what it changed: Bob's slots, health and
  // position, and a drop that was left lying.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemDrop& drop = Dropped(c.item, 5);
    c.set();
    worlds.Step(1);  // the colliders follow the moves
    const test::Holdings before = test::HoldingsOf(bob);
    // The server's method is called directly, so the refusals come from the server's own checks
    // and not from the client's.
    server.CmdItemPickup(bob, &drop.sceneObject());
    worlds.Step(3);
    if (c.taken) {
      // The dye 0x3366FF is 3368703 in decimal, so dye and rarity both survive the drop and the
      // pick-up.
      EXPECT_EQ(Describe(bob.inventory[0]), "5 Herb dye=3368703 rarety=1") << "the same item, the whole pile";
      EXPECT_EQ(DropsLeft(worlds.clientWorld(1)), 0u);
    } else {
      EXPECT_EQ(test::HoldingsOf(bob), before);
      ASSERT_EQ(DropsLeft(worlds.serverWorld), 1u);
      // A refused pile is removed by hand, because Dropped expects to find exactly one drop in the
      // next case.
      worlds.serverWorld.DestroyImmediate(drop.sceneObject());
    }
    EXPECT_EQ(DropsLeft(worlds.serverWorld), 0u);
    bob.inventory.Set(0, {});
    bob.inventory.Set(1, {});
    bob.health(100);
    bob.transform().position({0, -0.5f, 0});
    worlds.Step(2);
  }
}

TEST_F(StandInItemsTest, ABoundDropGoesBackToItsOwnerStillBoundAndOnlyOnce) {
  ItemDrop& drop = Dropped(test::Bound(ItemNamed("Herb")), 3);
  server.CmdItemPickup(alice, &drop.sceneObject());
  // No step runs between the two calls, so the second one comes in the same frame as the first.
  // The count below stays 3 instead of becoming 6.
  server.CmdItemPickup(alice, &drop.sceneObject());
  worlds.Step(3);
  EXPECT_EQ(Describe(alice.inventory[0]), "3 Herb bound");
  EXPECT_EQ(alice.InventoryCount(ItemNamed("Herb")), 3) << "a pile taken twice in a frame gives once";
  server.CmdItemPickup(alice, nullptr);
  // Neither a null object nor an object that is no item drop, here Bob himself, gives anything.
  server.CmdItemPickup(alice, &bob.sceneObject());
  EXPECT_EQ(alice.InventoryCount(ItemNamed("Herb")), 3);
}

TEST_F(StandInItemsTest, AClientAsksOnlyFromOneUnitAway) {
  ItemDrop& drop = Dropped(ItemNamed("Herb"), 2);
  // This is the drop's copy in Bob's client world, which is the one his client can target.
  ItemDrop* seen = worlds.clientWorld(1).FindObjectsOfType<ItemDrop>().front();
  Place(1, bob, {0, -1.8f, 0});  // 1.5 units off: the server would still take it
  worlds.Step(2);
  // The request starts at Bob's client, whose own shorter reach holds it back, so the drop is
  // still on the server after three steps.
  worlds.Copy<Player>(1, bob)->SetTargetItem(seen);
  worlds.Step(3);
  EXPECT_EQ(DropsLeft(worlds.serverWorld), 1u);
  Place(1, bob, {0, -0.5f, 0});
  worlds.Step(2);
  worlds.Copy<Player>(1, bob)->SetTargetItem(seen);
  worlds.Step(3);
  EXPECT_EQ(DropsLeft(worlds.serverWorld), 0u);
  EXPECT_EQ(Describe(bob.inventory[0]), "2 Herb");
  (void)drop;
}

TEST_F(StandInItemsTest, ADropWalkedToIsAskedForOnceTheWalkEndsWithinReach) {
  Dropped(ItemNamed("Herb"), 2);
  ItemDrop* seen = worlds.clientWorld(1).FindObjectsOfType<ItemDrop>().front();
  Player& own = *worlds.Copy<Player>(1, bob);
  // The walk ends (the owner stands while its state still says it moves) out of reach, then in reach.
  Place(1, bob, {0, -1.8f, 0});
  worlds.Step(2);
  // The target is set as a field and not through SetTargetItem, so nothing is asked at this
  // moment. The request has to come from the end of the walk.
  own.targetItem = seen;
  own._state = "MOVING";
  worlds.Step(3);
  EXPECT_EQ(DropsLeft(worlds.serverWorld), 1u);
  EXPECT_EQ(own.targetItem.get(), seen) << "kept while out of reach";
  Place(1, bob, {0, -0.5f, 0});
  // The state is set once more to let a second walk end, this time within reach of the target that
  // was kept.
  own._state = "MOVING";
  worlds.Step(3);
  EXPECT_EQ(DropsLeft(worlds.serverWorld), 0u);
  EXPECT_EQ(Describe(bob.inventory[0]), "2 Herb");
  EXPECT_EQ(own.targetItem.get(), nullptr) << "asked for once";
}

TEST_F(StandInItemsTest, ACorpseGetsGoldByItsLevelAndTheItemsOfItsBracketThatItRolls) {
  // The corpse starts with one herb, which shows that filling it replaces the old loot instead of
  // adding to it.
  Monster& corpse = worlds.Corpse({5, 0, 0}, 0, {{ItemNamed("Herb"), 1}});
  corpse.level = 5;
  server.FillCorpse(corpse);
  // The gold is rolled, so the test checks the bounds for level 5, from 5 to 50. The items can be
  // compared exactly because one entry always drops and the other never does.
  EXPECT_GE(corpse.gold(), 5);
  EXPECT_LE(corpse.gold(), 50);
  // Bracket 0 holds the Elixir (always) and the Draught (never).
  EXPECT_EQ(Describe(corpse.inventory), std::vector<std::string>{"1 Elixir"}) << "the old loot is gone";
}

}  // namespace
}  // namespace kv
