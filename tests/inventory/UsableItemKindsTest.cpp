// What the usable kinds do on the server, and the stand-in's share of them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Log.h"
#include "player/effects/TemporaryNetworkGob.h"
#include "net/NetworkClient.h"
#include "net/NetworkTime.h"
#include "player/OnlinePlayers.h"
#include "player/PlayerSyncToOwner.h"
#include "server/StandInServer.h"
#include "social/Guild.h"
#include "world/Monster.h"
#include "tests/player/PlayerData.h"
#include "tests/inventory/InventoryFixture.h"

namespace kv {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class UsableItemKindsTest : public test::InventoryFixture {
 protected:
  // Server time, the clock against which the PvP and combat times are set.
  double Now() { return worlds.serverWorld.Get<engine::NetworkTime>().time(); }
  void Use(int index) {
    Player::cmdUseInventoryItem.Send(Own(), index);
    worlds.Step(2);
  }
};

TEST_F(UsableItemKindsTest, PotionsHealWhereTheyMayAndAreDrunkOneAtATime) {
  struct Case {
    const char* what;
    const char* potion;
    int health;  // -1: full
    bool pvpTimer, pvpZone;
    int healthAfter, amountAfter;
    const char* popup;
  };
  // The first case gains 50, from 10 to 60, which is half of what the potion gives outside PvP.
  // The last is refused without a pop-up, so the unspent amount is its only sign.
  const std::vector<Case> cases = {
      {"halved while the PvP timer runs", "Big Potion", 10, true, false, 60, 1, nullptr},
      {"refused in a PvP zone", "Red Potion", 10, false, true, 10, 2, "pop-up to Alice: You can't use potion in pvp"},
      {"mana at full health", "Mana Draught", -1, false, false, -1, 1, nullptr},
      {"healing at full health", "Red Potion", -1, false, false, -1, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill({{c.potion, 2}});
    const int full = alice->healthMax();
    alice->health(c.health == -1 ? full : c.health);
    // A time far in the past means the PvP timer has run out.
    alice->lastPvpTime = c.pvpTimer ? Now() : -100;
    alice->inPvpZone = c.pvpZone;
    LogCapture log;
    Use(0);
    // Within the point the recovery may have added meanwhile.
    EXPECT_NEAR(alice->health(), c.healthAfter == -1 ? full : c.healthAfter, 1);
    EXPECT_EQ(Amounts()[0], c.amountAfter);
    if (c.popup) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, c.popup));
    }
    // A refused potion must not start the cooldown, or the player would wait for a drink never
    // taken.
    if (c.amountAfter == 2) {
      EXPECT_EQ(alice->GetItemCooldown("Potion"), 0);
    }
    // The potions share one cooldown, so a drink in this case would block the next.
    alice->SetItemCooldown("Potion", 0);
  }
}

TEST_F(UsableItemKindsTest, AWarpScrollMovesThePlayerAndStays) {
  Fill({{"Warp Scroll", 1}});
  Use(0);
  // The scroll is not spent, unlike the stones and potions.
  EXPECT_EQ(Amounts()[0], 1);
  EXPECT_FLOAT_EQ(alice->transform().position().x, 7);
  EXPECT_FLOAT_EQ(alice->transform().position().y, 3);
}

TEST_F(UsableItemKindsTest, AResetStoneFreesFourAttributesAndKeepsIntelligence) {
  Fill({{"Reset Stone", 2}});
  alice->strengthBase = 4;
  alice->staminaBase = 2;
  // Given points so that keeping them can be told from setting them to 0.
  alice->intelligenceBase = 3;
  Use(0);
  EXPECT_EQ(alice->strengthBase.get(), 0);
  EXPECT_EQ(alice->staminaBase.get(), 0);
  EXPECT_EQ(alice->intelligenceBase.get(), 3);
  EXPECT_EQ(Amounts()[0], 1);
}

TEST_F(UsableItemKindsTest, ASkillBookRaisesOnlyTheLevelBelowItsRank) {
  Fill({{"Cleave Book", 2}});
  alice->skills.Add(Skill(&test::SkillNamed("Cleave"), 0));
  const int index = alice->GetSkillIndexByName("Cleave");
  // Levels 1 and 3 lie on either side of 2, the one level this book can raise, and each side has
  // its own refusal.
  for (const auto& [level, popup] : std::vector<std::pair<int, std::string>>{
           {1, "Cleave rank to low"}, {3, "Cleave rank already know"}}) {
    Skill cleave = alice->skills[index];
    cleave.level = level;
    // The changed copy is written back through the list, as editing the copy alone would leave the
    // player's skill as it was.
    alice->skills.Set(index, cleave);
    LogCapture log;
    Use(0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "pop-up to Alice: " + popup));
    EXPECT_EQ(Amounts()[0], 2);
    alice->SetItemCooldown("Cleave Book", 0);
  }
}

TEST_F(UsableItemKindsTest, ABuilderErasesOnlyWhatItBuiltEachObjectOnce) {
  const engine::Template& crate = *engine::Resources::Load<engine::Template>("Templates/Crate");
  // The client has to know the template to create its own copy when the server spawns a crate.
  worlds.clientWorld(0).Get<engine::NetworkClient>().RegisterPrefab(crate);
  alice->lookDirection = {1, 0};
  Fill({{"Crate Kit", 3}, {"Eraser", 1}});
  Use(0);
  LogCapture log;
  Use(0);  // the cell holds the crate now
  EXPECT_EQ(Amounts()[0], 2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "pop-up to Alice: Can't build here"));
  // The refused second use must not have placed a crate on top of the first.
  ASSERT_EQ(worlds.serverWorld.FindObjectsOfType<TemporaryNetworkGob>().size(), 1u);

  // Spawned without a builder's name, which is what tells it from Alice's crate.
  worlds.Spawn<TemporaryNetworkGob>(crate, {2, 0, 0});  // the scene's own
  worlds.Step(2);
  Use(1);
  worlds.Step(2);
  EXPECT_EQ(Amounts()[1], 1) << "an eraser is never used up";
  const auto left = worlds.serverWorld.FindObjectsOfType<TemporaryNetworkGob>();
  ASSERT_EQ(left.size(), 1u);
  // The crate that is left has no builder, so the one erased was Alice's.
  EXPECT_TRUE(left[0]->builder.empty());
  // The capture began before the erasing, so an error raised by destroying a crate would be seen
  // here.
  EXPECT_FALSE(log.Contains(LogLevel::Error));
}

TEST_F(UsableItemKindsTest, AMonsterScrollCallsItsMonstersAndIsUsedUpOnce) {
  Fill({{"Goblin Call", 2}});
  const std::size_t before = worlds.serverWorld.FindObjectsOfType<Monster>().size();
  Use(0);
  // One scroll calls three monsters, yet costs one unit and not one per monster.
  EXPECT_EQ(worlds.serverWorld.FindObjectsOfType<Monster>().size(), before + 3);
  EXPECT_EQ(Amounts()[0], 1);
}

TEST_F(UsableItemKindsTest, AForgetScrollUnlearnsTheClassSkillsForTheirPoints) {
  Fill({{"Forget Scroll", 1}});
  alice->className = "Warrior";
  alice->level = 20;
  // Both skills start above 0, so unlearning the one and keeping the other can both be seen.
  for (const auto& [name, level] : std::vector<std::pair<const char*, int>>{{"Cleave", 3}, {"Jump", 2}}) {
    Skill skill(&test::SkillNamed(name), 0);
    skill.level = level;
    alice->skills.Add(skill);
  }
  Use(0);
  EXPECT_EQ(alice->skills[alice->GetSkillIndexByName("Cleave")].level, 0);
  EXPECT_EQ(alice->skills[alice->GetSkillIndexByName("Jump")].level, 2) << "not a class skill";
  EXPECT_EQ(alice->talentPoint(), 19);
  EXPECT_EQ(Amounts()[0], 0);
}

TEST_F(UsableItemKindsTest, AHornBuffsEveryoneOnlineWithTheUsersMessageAndStays) {
  Fill({{"Horn", 1}});
  LogCapture log;
  Use(0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "pop-up to Alice: Alice blows the horn"));
  EXPECT_NE(alice->GetBuffIndexByName("Haste"), -1);
  EXPECT_EQ(Amounts()[0], 1);
}

// Carol is online as well; Bob is a member who is not.
TEST_F(UsableItemKindsTest, ADrumBuffsTheGuildsMembersOnlineAndNobodyOutsideAGuild) {
  // Carol is created on the server directly instead of through a client, so her pop-ups are looked
  // for in the log.
  engine::SceneObject& carolObject = worlds.serverWorld.Instantiate(worlds.champion());
  carolObject.name("Carol");
  worlds.server().Spawn(carolObject);
  worlds.Step(2);
  Player& carol = *carolObject.GetComponent<Player>();
  // If the list of online players did not know Carol by name, the first case would fail for a
  // reason that has nothing to do with the drum.
  ASSERT_EQ(alice->onlinePlayers().Find("Carol"), &carol);
  struct Case {
    const char* what;
    std::vector<std::string> members;  // none: no guild
    bool carolBuffed;
  };
  // Bob comes before Alice in the second guild, so a member who is offline must be skipped and not
  // end the round early.
  const std::vector<Case> cases = {
      {"a guild with Carol", {"Alice", "Bob", "Carol"}, true},
      {"a guild without Carol", {"Bob", "Alice"}, false},
      {"no guild", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill({{"Drum", 2}});
    // A buff left from the case before would look like one from this drum.
    for (Player* player : {alice, &carol}) player->buffs.Clear();
    Guild guild = c.members.empty() ? Guild{} : Guild{"Ash", "", {}, 0, 1};
    for (const std::string& name : c.members) {
      GuildMember member;
      member.name = name;
      guild.members.push_back(member);
    }
    alice->guild = guild;
    LogCapture log;
    Use(0);
    const bool inGuild = !c.members.empty();
    EXPECT_EQ(alice->GetBuffIndexByName("Haste") != -1, inGuild);
    EXPECT_EQ(carol.GetBuffIndexByName("Haste") != -1, c.carolBuffed);
    // Exactly one message each, so a player reached twice would be noticed.
    EXPECT_EQ(log.Count(LogLevel::Info, "pop-up to Alice: Alice beats the drum"), inGuild ? 1u : 0u);
    EXPECT_EQ(log.Count(LogLevel::Info, "pop-up to Carol: Alice beats the drum"), c.carolBuffed ? 1u : 0u);
    EXPECT_EQ(log.Count(LogLevel::Info, "pop-up to Bob"), 0u);
    EXPECT_EQ(Amounts()[0], 1) << "used up in a guild or not";
  }
}

TEST_F(UsableItemKindsTest, AGuildFlagIsRefusedInArenasInCombatWithoutAGuildAndOutsideOpenPvp) {
  Fill({{"Flag Kit", 1}});
  struct Case {
    bool football, combat, guild, openPvp;
    const char* popup;
  };
  // The order of the checks is arena, combat, guild, zone. The first three cases also break a
  // later condition, so the pop-up shows which check comes first: the second has no guild and no
  // open zone either, yet only combat is named.
  for (const Case& c : {Case{true, true, true, true, "Can't use here"}, Case{false, true, false, false, "Still in combat"},
                        Case{false, false, false, false, "No guild"},
                        Case{false, false, true, false, "Have to be in pvp area"}}) {
    alice->inFootball = c.football;
    alice->lastCombatTime = c.combat ? Now() : -100.0;
    alice->guild = c.guild ? Guild{"Ash", "", {}, 0, 1} : Guild{};
    alice->inOpenPvpZone = c.openPvp;
    LogCapture log;
    Use(0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("pop-up to Alice: ") + c.popup)) << c.popup;
    EXPECT_EQ(log.Count(LogLevel::Info, "pop-up"), 1u) << "the first refusal alone";
    EXPECT_EQ(Amounts()[0], 1);
  }
}

// Tests of the base fixture are not run again here, since a test belongs to the fixture it names.
class StandInItemUsesTest : public UsableItemKindsTest {
 protected:
  void SetUp() override {
    UsableItemKindsTest::SetUp();
    StandInServer::InstallIn(worlds.serverWorld);
    worlds.Step(2);
  }
};

TEST_F(StandInItemUsesTest, APouchPaysAndABoxGivesItsItemForOneOfThem) {
  Fill({{"Gold Pouch", 2}, {"Mystery Box", 2}});
  Use(0);
  Use(1);
  EXPECT_EQ(alice->gold(), 25);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Gold Pouch", "Mystery Box", "Pebble", "", "", ""}));
  // One pouch and one box are spent, and the Pebble takes the first free slot, index 2.
  EXPECT_EQ(Amounts(), (std::vector<int>{1, 1, 1, 0, 0, 0}));
}

TEST_F(StandInItemUsesTest, ABoxWithoutRoomForItsItemStaysShut) {
  // All six slots are taken, and opening one box of two would not free its slot, so there is
  // nowhere for the Pebble to go.
  Fill({{"Mystery Box", 2}, {"Relic", 1}, {"Relic", 1}, {"Relic", 1}, {"Relic", 1}, {"Relic", 1}});
  LogCapture log;
  Use(0);
  EXPECT_EQ(Amounts()[0], 2);
  EXPECT_EQ(Units("Pebble"), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "pop-up to Alice: Your inventory is full"));
}

TEST_F(StandInItemUsesTest, ADyeColoursTheWornWeaponOrStaysWithoutOne) {
  Fill({{"Red Dye", 2}});
  Use(0);
  EXPECT_EQ(Amounts()[0], 2) << "no weapon worn";
  alice->equipment.Set(1, ItemSlot(Of("Axe A"), 1));
  worlds.Step(2);
  // Works without clearing a cooldown, so the refused use before it must not have started one.
  Use(0);
  EXPECT_EQ(Amounts()[0], 1);
  EXPECT_EQ(Own().equipment[1].item.dye, 0xFF0000);
}

TEST_F(StandInItemUsesTest, ABankKeyAddsItsSlotsUpToTheBoundAndTheOwnerSeesThem) {
  Fill({{"Bank Key", 5}});
  Use(0);
  EXPECT_EQ(alice->inventoryBank().size(), 10);
  EXPECT_EQ(alice->inventoryBankSize(), 10);
  EXPECT_EQ(Own().inventoryBank().size(), 10) << "the owner sees its bank grow";
  // 10 + 290 brings the bank to 300, the bound, so the next key has nothing left to add.
  for (int i = 0; i < 290; ++i) alice->inventoryBank().Add(ItemSlot());
  // Cleared so that the refusal comes from the bound and not from the first key's cooldown.
  alice->SetItemCooldown("Bank Key", 0);
  Use(0);
  // The first key took the stack from 5 to 4, and the refused one is kept.
  EXPECT_EQ(Amounts()[0], 4);
  EXPECT_EQ(alice->inventoryBank().size(), 300);
}

TEST_F(StandInItemUsesTest, AnEmojiIsLearnedOnceAndTheSecondItemKept) {
  Fill({{"Wave", 2}});
  Use(0);
  // Without this the second use could fail on the cooldown and never reach the check for a known
  // emoji.
  alice->SetItemCooldown("Wave", 0);
  Use(0);
  // Ends the test on a null pointer, which the next line would otherwise follow.
  ASSERT_NE(alice->m_PlayerSyncToOwner.get(), nullptr);
  EXPECT_EQ(alice->m_PlayerSyncToOwner->inventoryEmojie.size(), 1);
  EXPECT_EQ(Amounts()[0], 1);
}

}  // namespace
}  // namespace kv
