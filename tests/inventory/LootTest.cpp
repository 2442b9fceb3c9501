// Corpse loot: the gold and its party share, whole stacks, the looting
// conditions; the loot-box window's data on the owner's client.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "hud/UILootBox.h"
#include "inventory/loot/GoldShare.h"
#include "player/Player.h"
#include "tests/inventory/ItemWorlds.h"
#include "world/Monster.h"

namespace kv {
namespace {

using test::Describe;
using test::ItemNamed;

// Checks the split of gold as plain arithmetic first, then runs the loot commands on server-side
// heroes, and last sends a loot-box message across to a client. The loot commands take no corpse:
// they act on the looter's target, so the fixture lays a corpse within reach and targets it before
// a command is called. The command bodies are called directly, without stepping the worlds, so
// their effects can be read at once. Refusals are checked by comparing a snapshot of the looter
// and its target from before and after.
TEST(GoldShareTest, EveryMemberGetsTheSameAndTheLooterTheRemainderSoNothingIsCreatedOrLost) {
  constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t gold;
    std::size_t members;
    // The looter's figure comes on top of its equal share, so gold is each * members + looter: 10
    // among 3 is 3 * 3 + 1, and 2 among 5 is 5 * 0 + 2.
    std::int64_t each, looter;
  };
  const std::vector<Case> cases = {
      {10, 3, 3, 1},
      {10, 1, 10, 0},
      {10, 0, 0, 10},  // nobody to share with
      {2, 5, 0, 2},
      {kHuge, 2, kHuge / 2, 1},  // beyond what a float holds exactly
      {(std::int64_t{1} << 40) + 1, 4, std::int64_t{1} << 38, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gold) + " among " + std::to_string(c.members));
    const GoldShare share = GoldShare::Of(c.gold, c.members);
    EXPECT_EQ(share.each, c.each);
    EXPECT_EQ(share.looter, c.looter);
  }
}

class LootTest : public ::testing::Test {
 protected:
  // Alice stands one unit from the corpse's collider, her reach.
  Monster& CorpseInReach(std::int64_t gold, const std::vector<ItemSlot>& slots = {}) {
    Monster& corpse = worlds.Corpse({2, 0, 0}, gold, slots);
    // The commands read the corpse from the target, so without this line they would have nothing
    // to loot.
    alice.target(&corpse);
    return corpse;
  }
  void Party(bool shareGold) {
    // The type needs its namespace here because this method's own name hides it inside the class.
    kv::Party party{7, {"Alice", "Bob", "Cara"}, false, shareGold};
    for (Player* member : {&alice, &bob, &cara}) member->party = party;
  }

  // Must stay declared before the heroes: members are initialised in order, and the three
  // references are made from calls on it.
  test::ItemWorlds worlds{3};
  Player& alice = worlds.Hero(0, "Alice", {0, 0, 0}, {.inventory = 3});
  Player& bob = worlds.Hero(1, "Bob", {0, 3, 0});
  Player& cara = worlds.Hero(2, "Cara", {0, -3, 0});
};

TEST_F(LootTest, APartyThatSharesGoldSplitsItExactlyAndOtherwiseTheLooterTakesItAll) {
  Party(true);
  Monster& corpse = CorpseInReach(10);
  alice.CmdTakeLootGold();
  // 10 among three is 3 each with 1 left over, so Alice gets 3 + 1.
  EXPECT_EQ(alice.gold(), 4) << "her share and the remainder";
  EXPECT_EQ(bob.gold(), 3);
  EXPECT_EQ(cara.gold(), 3);
  EXPECT_EQ(corpse.gold(), 0);
  alice.CmdTakeLootGold();
  EXPECT_EQ(alice.gold(), 4) << "an emptied corpse gives nothing twice";

  Party(false);
  corpse.gold(10);
  alice.CmdTakeLootGold();
  // With sharing off all 10 go to Alice on top of her 4, and Bob stays at his earlier 3.
  EXPECT_EQ(alice.gold(), 14);
  EXPECT_EQ(bob.gold(), 3);
  EXPECT_EQ(corpse.gold(), 0);
}

TEST_F(LootTest, GoldThatWouldOverflowAPurseStaysOnTheCorpse) {
  Party(true);
  // Leaves room for 1 more coin, while Bob's share of 10 among three is 3.
  bob.gold(std::numeric_limits<std::int64_t>::max() - 1);
  Monster& corpse = CorpseInReach(10);
  const test::Holdings before = test::HoldingsOf(alice);
  alice.CmdTakeLootGold();
  EXPECT_EQ(test::HoldingsOf(alice), before);
  // The snapshot covers Alice and the corpse alone, so Cara needs her own check: one full purse
  // must stop the payment to the others too.
  EXPECT_EQ(cara.gold(), 0);
  EXPECT_EQ(corpse.gold(), 10);
}

TEST_F(LootTest, AnItemIsTakenWholeOrNotAtAll) {
  const Item herb = ItemNamed("Herb");  // stacks of 20
  Monster& corpse = CorpseInReach(0, {{herb, 12}, {ItemNamed("Cloak"), 1}});
  // 9 of 20 leaves room for 11, and the two Tonics block the other slots, so the stack of 12
  // misses by one.
  alice.inventory.Set(0, {herb, 9});
  alice.inventory.Set(1, {ItemNamed("Tonic"), 1});
  alice.inventory.Set(2, {ItemNamed("Tonic"), 1});
  alice.CmdTakeLootItem(0);
  EXPECT_EQ(Describe(corpse.inventory[0]), "12 Herb") << "room for 11 only";
  // One free slot is enough: 11 Herbs fill the first stack to 20 and the twelfth starts a new one
  // here.
  alice.inventory.Set(2, {});
  alice.CmdTakeLootItem(0);
  EXPECT_EQ(Describe(alice.inventory), (std::vector<std::string>{"20 Herb", "1 Tonic", "1 Herb"}));
  // The emptied slot keeps its place. If it were removed, the Cloak would slide to index 0 and the
  // amount would read 1.
  EXPECT_EQ(corpse.inventory[0].amount, 0);
  alice.CmdTakeLootItem(0);
  EXPECT_EQ(alice.inventory[2].amount, 1) << "a slot already taken gives nothing";
}

TEST_F(LootTest, OnlyADeadMonsterWithinReachIsLootedAndBadIndicesTakeNothing) {
  Monster& corpse = CorpseInReach(10, {{ItemNamed("Herb"), 2}});
  Monster& far = worlds.Corpse({3, 0, 0}, 10, {{ItemNamed("Herb"), 2}});
  // The closure holds the target by value, since it runs long after this call has returned.
  const auto aim = [this](Entity* target) { return [this, target] { alice.target(target); }; };
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  const std::vector<Case> cases = {
      {"one unit too far", aim(&far)},
      {"alive", [&] { corpse.health(1); }},
      {"a dead player",
       [&] {
         bob.health(0);
         alice.target(&bob);
       }},
      {"no target", aim(nullptr)},
      {"dead looter", [this] { alice._state = "DEAD"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The condition is set before the snapshot is taken, because a changed target alone would make
    // the holdings differ.
    c.set();
    // The holdings hold the target's too.
    const test::Holdings before = test::HoldingsOf(alice);
    alice.CmdTakeLootGold();
    alice.CmdTakeLootItem(0);
    EXPECT_EQ(test::HoldingsOf(alice), before);
    // Undoes what the case changed, so that the next one fails for its own reason alone.
    corpse.health(0);
    alice.target(&corpse);
    alice._state = "IDLE";
  }
  const test::Holdings before = test::HoldingsOf(alice);
  // The corpse has one slot, so 1 is the first index past its end; the extremes would show up
  // arithmetic done on an unchecked index.
  for (const int index : {-1, 1, 1 << 30, std::numeric_limits<int>::min()}) alice.CmdTakeLootItem(index);
  EXPECT_EQ(test::HoldingsOf(alice), before);
  alice.CmdTakeLootItem(0);
  EXPECT_EQ(Describe(alice.inventory[0]), "2 Herb") << "in reach, the same corpse is looted";
}

TEST_F(LootTest, TheOpenedBoxReachesTheOwnersLootBoxWindow) {
  engine::SceneObject& window = worlds.clientWorld(0).CreateObject("LootBox");
  window.SetActive(false);
  UILootBox& box = window.AddComponent<UILootBox>();
  box.panel = worlds.clientWorld(0).CreateObject("Panel", &window.transform());
  box.panel->SetActive(false);
  Item prize = ItemNamed("Cloak");
  prize.rarety = 2;
  for (const std::int32_t coins : {-1, 0, 25}) {
    SCOPED_TRACE(coins);
    // Closed again for each value, so that an open panel proves this message opened it and not the
    // one before.
    box.panel->SetActive(false);
    Player::targetLootBoxOpen.Send(alice, ItemNamed("Relic"), prize, coins);
    worlds.Step(2);
    ASSERT_TRUE(box.panel->activeSelf()) << "found though the window is closed";
    EXPECT_EQ(box.itemResult.name(), "Cloak");
    EXPECT_EQ(box.itemResult.rarety, 2);
    EXPECT_EQ(box.convertBlueCoins, coins);
  }
}

}  // namespace
}  // namespace kv
