/*
 * Checks that a played character survives the end of its world. PlayAsAlice logs in, creates and
 * selects a character and lets Play change it; the tests then disconnect, wait for a periodic save
 * or call SaveAll, and look at what was stored. The first test loads it into a second lobby and
 * uses ExpectPlayed, while the others open the database directly. Play and ExpectPlayed are a
 * pair: a value changed in one must be changed in the other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "connection/CharacterCreateMsg.h"
#include "connection/CharacterSelectMsg.h"
#include "core/skills/Skill.h"
#include "core/support/Extensions.h"
#include "engine/scene/Transform.h"
#include "net/NetworkClient.h"
#include "net/NetworkTime.h"
#include "player/Player.h"
#include "server/accounts/AccountDatabase.h"
#include "tests/server/LobbyWorld.h"
#include "tests/support/TempFolder.h"

namespace kv::test {
namespace {

// A player changed by play: where it stands, its purse, its bag, a cooldown and a buff.
void Play(Player& player, double now) {
  player.transform().position({12.5f, -4.25f, 0});
  player.gold(777);
  player.coins = 9;
  player.level = 3;
  player._experience = 41;
  player.strengthBase = 2;
  player.skillExperienceIndex(2);
  player.talentPoint(4);
  player.skillExperienceList().Add(0);
  player.skillExperienceList().Add(650);
  player.skillLevelList().Add(1);
  player.skillLevelList().Add(3);
  // Copies the item in slot 0 to slot 2, where ExpectPlayed looks for it, so the restored bag has
  // to keep item positions.
  player.inventory.Set(2, player.inventory[0]);
  Skill skill;
  skill.hash = Extensions::GetStableHashCode("Strike");
  skill.level = 2;
  // An end time is absolute in its server's time, and the next world has another clock. If the
  // character is saved at 10 with the end at 40 and loaded at 2, the end must become 32 for 30
  // seconds to remain.
  skill.cooldownEnd = now + 30;
  player.skills.Add(skill);
  Buff buff;
  buff.hash = Extensions::GetStableHashCode("Ward");
  buff.level = 1;
  // -1 marks a buff without an end and must not be shifted like a time: saved at 10 and loaded at
  // 2, it would turn into -9.
  buff.buffTimeEnd = -1;
  // Network ids belong to one running world, so this one must come back as 0.
  buff.giverEntity = player.netId();
  player.buffs.Add(buff);
}

void ExpectPlayed(const Player& player, double now) {
  EXPECT_EQ(player.transform().position(), (engine::Vector3{12.5f, -4.25f, 0}));
  EXPECT_EQ(player.gold(), 777);
  EXPECT_EQ(player.coins.get(), 9);
  EXPECT_EQ(player.level.get(), 3);
  EXPECT_EQ(player._experience.get(), 41);
  EXPECT_EQ(player.strengthBase.get(), 2);
  EXPECT_EQ(player.skillExperienceIndex(), 2);
  EXPECT_EQ(player.talentPoint(), 4);
  EXPECT_EQ(player.skillExperienceList().items(), (std::vector<std::int64_t>{0, 650}));
  EXPECT_EQ(player.skillLevelList().items(), (std::vector<std::uint8_t>{1, 3}));
  // The size is asserted before indexing, and a failure leaves this function early.
  ASSERT_EQ(player.inventory.size(), 4);
  EXPECT_EQ(player.inventory[2].item.name(), "Potion");
  ASSERT_EQ(player.skills.size(), 1);
  EXPECT_EQ(player.skills[0].level, 2);
  // The tolerance of 1 allows for the time that passes between loading the character and this
  // check.
  EXPECT_NEAR(player.skills[0].cooldownEnd - now, 30, 1) << "what remained of the cooldown";
  ASSERT_EQ(player.buffs.size(), 1);
  EXPECT_EQ(player.buffs[0].buffTimeEnd, -1) << "a permanent buff stays permanent";
  EXPECT_EQ(player.buffs[0].giverEntity, 0u) << "no network id of a world that is gone";
}

// The server's network time, which Play and ExpectPlayed both need to measure the cooldown from.
double Now(LobbyWorld& world) { return world.net.serverWorld.Get<engine::NetworkTime>().time(); }

class CharacterPersistenceTest : public ::testing::Test {
 protected:
  // Logs in, makes a warrior and plays it; returns the server's player.
  Player& PlayAsAlice(LobbyWorld& world) {
    world.Login(0, "alice");
    world.Send(0, CharacterCreateMsg{"Ann", 0, 1, 0, 1});
    world.Send(0, CharacterSelectMsg{0});
    Player* player = world.ServerPlayer(0);
    EXPECT_NE(player, nullptr);
    EXPECT_EQ(player->skillExperienceIndex(), -1) << "a new character trains nothing yet";
    Play(*player, Now(world));
    return *player;
  }

  LobbyData data;
  engine::test::TempFolder folder;
};

TEST_F(CharacterPersistenceTest, ARestartKeepsTheAccountAndTheCharacterAsItWasWhenItsClientWent) {
  {
    // The block destroys the first lobby before the second opens the same folder, so only what was
    // written to disk passes between them.
    LobbyWorld world(folder.path(), 1);
    PlayAsAlice(world);
    world.net.client(0).Disconnect();
    // The steps let the server handle the disconnect; the missing player then shows that it has
    // left the world.
    world.Step(3);
    EXPECT_EQ(world.ServerPlayer(0), nullptr);
  }
  LobbyWorld again(folder.path(), 2);
  // Client 0 tries the wrong password and client 1 the right one, which is why this lobby has two
  // clients.
  again.Login(0, "alice", "wrong");
  EXPECT_EQ(again.heard[0].errors.back().text, "Wrong password") << "the account was kept";
  again.Login(1, "alice");
  ASSERT_EQ(again.heard[1].lists.size(), 1u);
  ASSERT_EQ(again.LastList(1).characters.size(), 1u);
  EXPECT_EQ(again.LastList(1).characters[0].name, "Ann");
  EXPECT_EQ(again.LastList(1).characters[0].level, 3);
  again.Send(1, CharacterSelectMsg{0});
  Player* player = again.ServerPlayer(1);
  ASSERT_NE(player, nullptr);
  ExpectPlayed(*player, Now(again));
  ASSERT_EQ(player->equipment.size(), 4);
  // Play does not touch the equipment, so this piece comes from the character's creation and has
  // to survive as well.
  EXPECT_EQ(player->equipment[1].item.name(), "Body B");
}

TEST_F(CharacterPersistenceTest, APlayerIsSavedEverySaveIntervalSoACrashLosesAtMostOne) {
  LobbyWorld world(folder.path(), 1);
  world.manager->saveInterval = 2;
  PlayAsAlice(world);
  // The player stays connected and nobody calls SaveAll, so the 777 gold found below can only come
  // from a periodic save after Play.
  world.Step(25);
  // What a crash leaves: the files as they are now, with nothing closed.
  const std::filesystem::path copy = folder.path() / "crashed";
  std::filesystem::create_directories(copy);
  // Recent commits may still be only in the write-ahead log, so it is copied too. It keeps the
  // database's name plus "-wal", which is where SQLite looks for it when the copy is opened.
  for (const char* suffix : {"", "-wal"})
    std::filesystem::copy_file(world.database().string() + suffix, (copy / "korvanth.db").string() + suffix);
  AccountDatabase crashed(copy / "korvanth.db");
  const std::vector<CharacterRecord> characters = crashed.Characters("alice");
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters[0].gold, 777);
  EXPECT_FLOAT_EQ(characters[0].x, 12.5f);
}

TEST_F(CharacterPersistenceTest, TheLobbySavesWhatPlaysWhenItGoes) {
  {
    LobbyWorld world(folder.path(), 1);
    PlayAsAlice(world);
    // Called while the player is still in the world, with no disconnect before it.
    EXPECT_TRUE(world.lobby->SaveAll());
  }
  AccountDatabase database(folder.path() / "korvanth.db");
  ASSERT_EQ(database.Characters("alice").size(), 1u);
  EXPECT_EQ(database.Characters("alice")[0].gold, 777);
}

}  // namespace
}  // namespace kv::test
