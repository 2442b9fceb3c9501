/*
 * Logs clients in to a lobby server over loopback and checks how characters are created, deleted
 * and selected. Each expectation looks at the replies a client recorded, the bytes of the database
 * files or the player the server made. LobbyWorld::Send steps the network until an answer comes,
 * so the lines after it see the outcome. A refusal is checked by comparing the database bytes
 * before and after, which also shows a write that no list would. The last test sends without
 * waiting and looks after each frame, because there the order of admission is what counts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "connection/CharacterCreateMsg.h"
#include "connection/CharacterDeleteMsg.h"
#include "connection/CharacterSelectMsg.h"
#include "core/items/ScriptableItem.h"
#include "engine/scene/Transform.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "player/Player.h"
#include "tests/server/LobbyWorld.h"
#include "tests/support/TempFolder.h"

namespace kv::test {
namespace {

// The database's files as they are on disk.
std::string Files(const std::filesystem::path& database) {
  // SQLite in write-ahead mode puts new commits in the "-wal" file before they reach the main one,
  // so both are read. A file that does not exist adds no bytes.
  std::string bytes;
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream file(database.string() + suffix, std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return bytes;
}

// Joins each preview to "name class", such as "Ann Warrior", so that comparing one vector checks
// names, classes and order together.
std::vector<std::string> Names(const CharactersAvailableMsg& list) {
  std::vector<std::string> names;
  for (const auto& preview : list.characters) names.push_back(preview.name + " " + preview.className);
  return names;
}

class LobbyCharactersTest : public ::testing::Test {
 protected:
  void SetUp() override { world.Login(0, "alice"); }

  // Members are built in this order, and LobbyWorld's constructor loads the templates that
  // LobbyData writes, so data has to stay above world.
  LobbyData data;
  engine::test::TempFolder folder;
  LobbyWorld world{folder.path(), 2};
};

TEST_F(LobbyCharactersTest, ACreatedCharacterIsConfirmedAndListedWithItsLooks) {
  // The numbers are indices of class, body, beard and hair. {0, 1, 0, 1} gives Warrior, "Body B",
  // "Beard A" and "Hair B", as the slots below confirm.
  world.Send(0, CharacterCreateMsg{"Ann", 0, 1, 0, 1});
  world.Send(0, CharacterCreateMsg{"Bo_2", 1, 0, 0, 0});
  world.Send(0, CharacterCreateMsg{"Cy", 2, 0, 0, 0});
  EXPECT_TRUE(world.heard[0].errors.empty());
  EXPECT_EQ(world.heard[0].created, 3);
  EXPECT_EQ(Names(world.LastList(0)), (std::vector<std::string>{"Ann Warrior", "Bo_2 Rogue", "Cy Mage"}));
  // A reference into the recorded lists: another list arriving could move the vector's storage, so
  // nothing may be sent while ann is in use.
  const auto& ann = world.LastList(0).characters[0];
  EXPECT_EQ(ann.level, 1);
  ASSERT_EQ(ann.equipment.size(), 4u) << "one slot per equipment slot of the template";
  EXPECT_EQ(ann.equipment[0].amount, 0) << "no default weapon";
  EXPECT_EQ(ann.equipment[1].item.name(), "Body B");
  EXPECT_EQ(ann.equipment[2].item.name(), "Beard A");
  EXPECT_EQ(ann.equipment[3].item.name(), "Hair B");
}

struct RefusedCreation {
  const char* what;
  CharacterCreateMsg message;
  std::string text;
};

TEST_F(LobbyCharactersTest, EveryBadFieldOfACreationIsRefusedAndChangesNothing) {
  // "Ann" has to exist before the cases run, or "aNN" would not be a taken name.
  world.Send(0, CharacterCreateMsg{"Ann", 0, 0, 0, 0});
  // With one character made, a limit of two leaves room for one more. The cases below are
  // therefore refused for their own field and not for the limit, and the "Bo" created after them
  // fills the last place.
  world.manager->characterLimit = 2;
  // Each case breaks one field and keeps the others valid. The looks are bounded by two bodies,
  // one beard and two hairs, so body 2 and hair 2 are the first indices past the end.
  const std::vector<RefusedCreation> cases = {
      {"an empty name", {"", 0, 0, 0, 0}, "Invalid character name"},
      {"a blank", {"A nn", 0, 0, 0, 0}, "Invalid character name"},
      {"an accented letter", {"Zo\xc3\xab", 0, 0, 0, 0}, "Invalid character name"},
      {"17 characters", {"Abcdefghijklmnopq", 0, 0, 0, 0}, "Invalid character name"},
      {"a name taken in another case", {"aNN", 0, 0, 0, 0}, "Name already taken"},
      {"a class below the list", {"Bo", -1, 0, 0, 0}, "Invalid character class"},
      {"a class past the list", {"Bo", 3, 0, 0, 0}, "Invalid character class"},
      {"a body past the list", {"Bo", 0, 2, 0, 0}, "Invalid character look"},
      {"a beard below the list", {"Bo", 0, 0, -1, 0}, "Invalid character look"},
      {"a hair past the list", {"Bo", 0, 0, 0, 2}, "Invalid character look"},
  };
  for (const RefusedCreation& refused : cases) {
    SCOPED_TRACE(refused.what);
    // Taken anew for each case, so a failure points at the case that wrote.
    const std::string before = Files(world.database());
    const std::size_t errors = world.heard[0].errors.size();
    world.Send(0, refused.message);
    // Exactly one new error per request. The check is fatal because back() below would otherwise
    // read an earlier case's error or an empty vector.
    ASSERT_EQ(world.heard[0].errors.size(), errors + 1);
    EXPECT_EQ(world.heard[0].errors.back().text, refused.text);
    EXPECT_FALSE(world.heard[0].errors.back().causesDisconnect);
    EXPECT_EQ(Files(world.database()), before);
  }
  // "Bo" was the name in the class and look cases, so its success also shows that a refused
  // request does not reserve a name.
  world.Send(0, CharacterCreateMsg{"Bo", 0, 0, 0, 0});
  const std::string before = Files(world.database());
  // A valid request in every field, refused only because Ann and Bo already make two.
  world.Send(0, CharacterCreateMsg{"Cy", 0, 0, 0, 0});
  EXPECT_EQ(world.heard[0].errors.back().text, "Character limit reached");
  EXPECT_EQ(Files(world.database()), before);
  EXPECT_EQ(world.heard[0].created, 2);
  EXPECT_TRUE(world.net.client(0).isConnected());
}

TEST_F(LobbyCharactersTest, ANameIsUniqueAcrossTheServer) {
  world.Send(0, CharacterCreateMsg{"Ann", 0, 0, 0, 0});
  world.Login(1, "bob");
  world.Send(1, CharacterCreateMsg{"Ann", 1, 0, 0, 0});
  ASSERT_EQ(world.heard[1].errors.size(), 1u);
  EXPECT_EQ(world.heard[1].errors[0].text, "Name already taken");
  // The newest list bob has is still empty, so the refused "Ann" did not end up on his account
  // either.
  EXPECT_TRUE(world.LastList(1).characters.empty());
}

TEST_F(LobbyCharactersTest, DeletionTakesTheCharacterAtTheIndexAndABadIndexChangesNothing) {
  for (const char* name : {"Ann", "Bo", "Cy"}) world.Send(0, CharacterCreateMsg{name, 0, 0, 0, 0});
  // The index counts in the list as it now stands: removing 1 from Ann, Bo, Cy takes Bo and moves
  // Cy from 2 to 1.
  world.Send(0, CharacterDeleteMsg{1});
  EXPECT_EQ(Names(world.LastList(0)), (std::vector<std::string>{"Ann Warrior", "Cy Warrior"}));
  // Two characters remain, so 2 is now just past the end although it named Cy before the deletion.
  for (std::int32_t index : {-1, 2}) {
    const std::string before = Files(world.database());
    world.Send(0, CharacterDeleteMsg{index});
    EXPECT_EQ(world.heard[0].errors.back().text, "No such character");
    EXPECT_EQ(Files(world.database()), before);
  }
  world.Login(1, "bob");
  // Index 0 is valid for alice but not for bob, who has no characters.
  world.Send(1, CharacterDeleteMsg{0});
  EXPECT_EQ(world.heard[1].errors.back().text, "No such character") << "only the account's own characters";
  // Selecting 1 must give Cy, which shows that selection counts in the same shortened list as
  // deletion.
  world.Send(0, CharacterSelectMsg{1});
  ASSERT_NE(world.ServerPlayer(0), nullptr);
  EXPECT_EQ(world.ServerPlayer(0)->sceneObject().name(), "Cy");
}

TEST_F(LobbyCharactersTest, SelectionSpawnsTheCharacterAtTheWarriorStartWithItsStartingItems) {
  world.Send(0, CharacterCreateMsg{"Bo", 1, 0, 0, 0});
  world.Send(0, CharacterSelectMsg{0});
  Player* player = world.ServerPlayer(0);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->className.get(), "Rogue");
  EXPECT_EQ(player->account, "alice");
  // Every class starts where the warriors do, as the game has it.
  EXPECT_EQ(player->transform().position(), (engine::Vector3{5, 7, 0}));
  // The template's inventorySize is 4 and its one default item is three potions: slot 0 holds them
  // and slot 1 stays empty with amount 0.
  ASSERT_EQ(player->inventory.size(), 4);
  EXPECT_EQ(player->inventory[0].item.name(), "Potion");
  EXPECT_EQ(player->inventory[0].amount, 3);
  EXPECT_EQ(player->inventory[1].amount, 0);
  EXPECT_EQ(player->health(), player->healthMax());
  EXPECT_NE(world.net.client(0).localPlayer(), nullptr) << "the client has its player";
  EXPECT_TRUE(world.manager->lobby.empty());
  // Nothing answers this one, so Send steps through all its frames before it returns.
  world.Send(0, CharacterSelectMsg{0});
  EXPECT_TRUE(world.heard[0].errors.empty()) << "a second selection is dropped: it is not in the lobby";
  // The same pointer as before: the player was neither replaced nor spawned again.
  EXPECT_EQ(world.ServerPlayer(0), player);
}

TEST_F(LobbyCharactersTest, ASelectionOutsideTheListIsRefused) {
  world.Send(0, CharacterCreateMsg{"Ann", 0, 0, 0, 0});
  // With one character only 0 is valid, so these are the nearest indices on either side.
  for (std::int32_t index : {-1, 1}) {
    world.Send(0, CharacterSelectMsg{index});
    EXPECT_EQ(world.heard[0].errors.back().text, "No such character");
  }
  EXPECT_EQ(world.ServerPlayer(0), nullptr);
  // A refused selection leaves the connection in the lobby, where it can still choose.
  EXPECT_EQ(world.manager->lobby.size(), 1u);
}

TEST_F(LobbyCharactersTest, LobbyMessagesBeforeTheLoginAreRefusedByTheLayer) {
  // Connects by hand, because Login would also send the login that this test leaves out.
  world.net.client(1).Connect(world.net.clientTransport(1), "127.0.0.1", engine::nettest::kPort);
  world.Step(3);
  const std::string before = Files(world.database());
  // Goes through the client itself, since LobbyWorld::Send would keep stepping for an answer.
  world.net.client(1).Send(CharacterCreateMsg{"Sneaky", 0, 0, 0, 0});
  world.Step(3);
  EXPECT_TRUE(world.heard[1].lists.empty());
  EXPECT_EQ(Files(world.database()), before);
}

// A crowd entering at once comes in over frames, each admission in the order it
// was asked for; what a client sent behind its selection waits behind it.
TEST(LobbyAdmissionTest, ACrowdSelectingAtOnceEntersOverFramesInTheOrderItAsked) {
  LobbyData data;
  engine::test::TempFolder folder;
  LobbySettings settings = LobbyWorld::Fast();
  settings.admissionTime = {};  // one admission a frame
  LobbyWorld world{folder.path(), 3, settings};
  for (int i = 0; i < 3; ++i) {
    world.Login(i, "player" + std::to_string(i));
    world.Send(i, CharacterCreateMsg{"Hero" + std::to_string(i), 0, 0, 0, 0});
  }
  // No frame passes in this loop, so all three selections and deletions are under way together. A
  // deletion handled ahead of its selection would remove index 0, the very character being
  // selected.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(world.net.client(i).Ready());
    world.net.client(i).Send(CharacterSelectMsg{0});
    world.net.client(i).Send(CharacterDeleteMsg{0});  // refused once it plays
  }
  // One string per frame with one letter per client: "P--" means that only client 0 has a player.
  std::vector<std::string> inWorld;  // after each frame
  // Six admissions at one a frame: the first player is seen in the third frame and the last in the
  // seventh. The eighth shows that the result holds.
  for (int frame = 0; frame < 8; ++frame) {
    world.Step();
    std::string players;
    for (int i = 0; i < 3; ++i) players += world.ServerPlayer(i) ? "P" : "-";
    inWorld.push_back(players);
  }
  // Each asks twice, for the world's state and then its player, and one asking
  // again goes to the back: 1's state and player, 2's state, 3's, 2's player, 3's.
  EXPECT_EQ(inWorld, (std::vector<std::string>{"---", "---", "P--", "P--", "P--", "PP-", "PPP", "PPP"}));
  // The players carry their own heroes' names and no client heard an error, so the deletions
  // behind the selections neither took a character nor drew an answer.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(world.ServerPlayer(i), nullptr) << i;
    EXPECT_EQ(world.ServerPlayer(i)->sceneObject().name(), "Hero" + std::to_string(i));
    EXPECT_NE(world.net.client(i).localPlayer(), nullptr) << i;
    EXPECT_TRUE(world.heard[i].errors.empty()) << i;
  }
}

}  // namespace
}  // namespace kv::test
