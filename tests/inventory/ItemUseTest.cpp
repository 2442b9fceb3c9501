// Using an inventory item: the checks, the cooldowns by category and what the
// observers are told.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/runtime/Log.h"
#include "tests/inventory/InventoryFixture.h"

namespace kv {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class ItemUseTest : public test::InventoryFixture {
 protected:
  // Returns the shared item data itself, not a copy, so its `mutable` counter can be set to zero
  // and read through the const reference. The cast throws if the name belongs to another kind of
  // item.
  const test::CountingItem& Counting(const char* name) {
    return dynamic_cast<const test::CountingItem&>(ScriptableItem::Get(Extensions::GetStableHashCode(name)));
  }
};

TEST_F(ItemUseTest, TheLastUnitIsUsedUpAndTheObserversStillHearOfIt) {
  // Exactly the minimum level of "Charm", so the limit itself is allowed.
  alice->level = 5;
  Fill({{"Charm", 1}});
  // The counter lives on the item data and not on a slot, so it is reset before the use it is
  // meant to count.
  Counting("Charm").usedOnClients = 0;
  Player::cmdUseInventoryItem.Send(Own(), 0);
  worlds.Step(2);
  EXPECT_EQ(Amounts()[0], 0);
  EXPECT_EQ(Counting("Charm").usedOnClients, 1);
  // The cooldown is 3 seconds and a little of it passes during the two steps, so anything from
  // 2.69 to 3.01 is accepted.
  EXPECT_NEAR(alice->GetItemCooldown("Charm"), 2.85, 0.16);
}

TEST_F(ItemUseTest, AUseThatDidNothingTellsNobody) {
  // Within the maximum level 3 of "Dud", so that the use is reached and fails by its own result
  // and not by the level check.
  alice->level = 2;
  Fill({{"Dud", 3}, {"Red Potion", 2}});
  alice->health(alice->healthMax());
  Counting("Dud").usedOnClients = 0;
  Player::cmdUseInventoryItem.Send(Own(), 0);
  Player::cmdUseInventoryItem.Send(Own(), 1);  // healing at full health
  worlds.Step(2);
  EXPECT_EQ(Counting("Dud").usedOnClients, 0);
  EXPECT_EQ(Amounts(), (std::vector<int>{3, 2, 0, 0, 0, 0}));
  EXPECT_EQ(alice->GetItemCooldown("Potion"), 0) << "no cooldown for a potion not drunk";
}

TEST_F(ItemUseTest, TheLevelLimitsAreRefusedInRed) {
  Fill({{"Charm", 2}, {"Dud", 2}});
  struct Case {
    int level, index;
    const char* popup;
  };
  // Level 4 is one below the minimum of "Charm" and one above the maximum of "Dud", so each case
  // misses its limit by one.
  for (const Case& c : {Case{4, 0, "pop-up to Alice: lvl 5 is required"},
                        Case{4, 1, "pop-up to Alice: lvl 3 max required"}}) {
    alice->level = c.level;
    LogCapture log;
    Player::cmdUseInventoryItem.Send(Own(), c.index);
    worlds.Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, c.popup));
    EXPECT_EQ(Amounts(), (std::vector<int>{2, 2, 0, 0, 0, 0}));
  }
}

TEST_F(ItemUseTest, ItemsOfOneCategoryShareItsCooldown) {
  Fill({{"Red Potion", 2}, {"Blue Potion", 2}});
  // Gives the Red Potion something to heal; at full health it would not be drunk and would start
  // no cooldown.
  alice->health(10);
  Player::cmdUseInventoryItem.Send(Own(), 0);
  worlds.Step(2);
  Player::cmdUseInventoryItem.Send(Own(), 1);
  worlds.Step(2);
  // Just one Red Potion is gone. The Blue Potion was refused although it had not been used itself,
  // because the category was still cooling down.
  EXPECT_EQ(Amounts(), (std::vector<int>{1, 2, 0, 0, 0, 0}));
  const float left = alice->GetItemCooldown("Potion");
  EXPECT_GT(left, 1.5f);
  EXPECT_LT(left, 2.0f);
  EXPECT_NEAR(Own().GetItemCooldown("Potion"), left, 0.25) << "the end time reaches the owner";
  // Lets the rest of the 2 seconds pass, after which the same Blue Potion is accepted.
  worlds.StepSeconds(2);
  EXPECT_EQ(alice->GetItemCooldown("Potion"), 0);
  Player::cmdUseInventoryItem.Send(Own(), 1);
  worlds.Step(2);
  EXPECT_EQ(Amounts(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
}

TEST_F(ItemUseTest, TheCooldownStoreKeepsTheLastEndTime) {
  EXPECT_EQ(alice->GetItemCooldown("Never used"), 0);
  alice->SetItemCooldown("Potion", 30);
  alice->SetItemCooldown("Potion", 5);
  EXPECT_NEAR(alice->GetItemCooldown("Potion"), 5, 1e-3) << "a shorter cooldown replaces a longer one";
  Fill({{"Pebble", 1}, {"Warp Scroll", 1}});
  // Counted before the use, because the two calls above have already left their entry for
  // "Potion".
  const int entries = alice->itemCooldowns.size();
  Player::cmdUseInventoryItem.Send(Own(), 0);  // not usable
  worlds.Step(2);
  EXPECT_EQ(alice->itemCooldowns.size(), entries);
}

TEST_F(ItemUseTest, NothingIsUsedForABadIndexOrWhileDeadOrStunned) {
  alice->level = 5;
  Fill({{"Charm", 2}});
  // Index 6 is one past the end, while 3 is in range but empty. The largest and smallest values
  // would show an index check that overflows.
  for (const std::int32_t index : {-1, 6, INT32_MAX, INT32_MIN, 3}) Player::cmdUseInventoryItem.Send(Own(), index);
  worlds.Step(2);
  for (const char* state : {"STUNNED", "DEAD"}) {
    Enter(state);
    Player::cmdUseInventoryItem.Send(Own(), 0);
    worlds.Step(2);
  }
  EXPECT_EQ(Amounts()[0], 2);
  // A refused use must not start the cooldown either, which the amount alone would not reveal.
  EXPECT_EQ(alice->GetItemCooldown("Charm"), 0);
}

TEST_F(ItemUseTest, ANewMountHasItsCompanionsHealthAndLevelOne) {
  int shiny = 0;
  for (int i = 0; i < 1000; ++i) {
    const Item pony = Of("Pony");
    ASSERT_EQ(pony.summonedHealth, 90) << "80 and ten for the point of stamina";
    ASSERT_EQ(pony.summonedLevel, 1);
    ASSERT_EQ(pony.summonedCP, 0) << "only a pet draws a colour value";
    shiny += pony.shiny;
  }
  // The bounds lie 40 to either side of 100, so they fit a chance of about one in ten over the
  // 1000 mounts drawn, with room for random spread.
  EXPECT_GT(shiny, 60);
  EXPECT_LT(shiny, 140);
  std::vector<float> colours;
  // Each call creates a new pet, so each entry is a separate draw.
  for (int i = 0; i < 20; ++i) colours.push_back(Of("Wolf Pup").summonedCP);
  for (const float colour : colours) {
    EXPECT_GE(colour, 0);
    EXPECT_LE(colour, 10);
  }
  EXPECT_NE(colours.front(), colours.back()) << "a pet draws its colour value";
  EXPECT_EQ(Of("Wolf Pup").summonedLevel, 1);
  const Item pebble = Of("Pebble");
  EXPECT_EQ(pebble.summonedLevel, 0);
  EXPECT_FALSE(pebble.shiny);
}

}  // namespace
}  // namespace kv
