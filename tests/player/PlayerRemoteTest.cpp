// The player over the network: who may drive its commands, what their readers
// refuse, what reaches whom of its owner-only state, and its registry of names.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "core/items/ScriptableItem.h"
#include "economy/SyncListItemDelivery.h"
#include "events/SyncListItemSeasonSlot.h"
#include "events/SyncListQuest.h"
#include "core/support/Extensions.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Log.h"
#include "net/NetworkServer.h"
#include "net/NetworkWriter.h"
#include "net/NetworkWriterPool.h"
#include "player/OnlinePlayers.h"
#include "player/Player.h"
#include "social/SyncListFriends.h"
#include "tests/player/PlayerWorld.h"

namespace kv {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class PlayerRemoteTest : public ::testing::Test {
 protected:
  // Clients connect first, as each champion is added for a client. The two steps let the copies
  // appear there before a test asks for them.
  void SetUp() override {
    worlds.ConnectAll();
    alice = &worlds.AddChampion(0, "Alice");
    bob = &worlds.AddChampion(1, "Bob");
    worlds.Step(2);
  }
  // Dereferences without a check, so it may be called only once that client has its copy of Alice.
  Player& AliceAt(int client) { return *worlds.Copy<Player>(client, *alice); }

  test::PlayerWorlds worlds;
  Player* alice = nullptr;
  Player* bob = nullptr;
};

TEST_F(PlayerRemoteTest, ACommandFromAnotherClientIsRefused) {
  LogCapture log;
  // Client index 1 shows up as connection 2 in the log.
  worlds.Forge(1, *alice, Player::cmdRespawn.call().hash, {});
  worlds.Step(2);
  EXPECT_TRUE(alice->cmdEvents.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused Command CmdRespawn on \"Alice\" from connection 2: only its owner"));

  // The same command from the owner goes through, which shows that the sender was refused and not
  // the command.
  Player::cmdRespawn.Send(AliceAt(0));
  worlds.Step(2);
  EXPECT_EQ(alice->cmdEvents, std::set<std::string>{"Respawn"});
}

TEST_F(PlayerRemoteTest, ACommandWhoseArgumentsBreakTheirRulesIsRefusedAndChangesNothing) {
  // One skill and three empty slots set the limits the cases test: skill index 0 is valid and 1 is
  // not, slots 0 to 2 are valid and 3 is not.
  alice->skills.Add(Skill(&ScriptableSkill::Get(Extensions::GetStableHashCode("Strike")), 0));
  for (int slot = 0; slot < 3; ++slot) alice->inventory.Add(ItemSlot());
  alice->lookDirection = {0, -1};
  worlds.Step(2);
  Player& own = AliceAt(0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    // The sends are kept as functions so that each runs only after its own log capture has been
    // opened.
    std::function<void()> send;
    std::string refusal;
  };
  // Each case breaks a single rule. In the crafting case the -1 between the two zeros is not what
  // is objected to; the repeated slot 0 is. The bank and loot cases use index 0 against empty
  // lists, where no index is valid.
  const std::vector<Case> cases = {
      {[&] { Player::cmdUseSkill.Send(own, 1, engine::Vector2{1, 0}); }, "CmdUseSkill refused: 1 is no index of the 1 skills"},
      {[&] { Player::cmdUseSkill.Send(own, -1, engine::Vector2{1, 0}); }, "CmdUseSkill refused: -1 is no index"},
      {[&] { Player::cmdUseSkill.Send(own, 0, engine::Vector2{nan, 0}); }, "CmdUseSkill refused: a vector that is not finite"},
      {[&] { Player::cmdSetLookDirection.Send(own, engine::Vector2{INFINITY, 1}); }, "CmdSetLookDirection refused"},
      {[&] { Player::cmdSwitchSkillTraining.Send(own, std::int8_t{5}); }, "CmdSwitchSkillTraining refused: 5 is neither"},
      {[&] { Player::cmdSwitchSkillTraining.Send(own, std::int8_t{-2}); }, "CmdSwitchSkillTraining refused: -2"},
      {[&] { Player::cmdInventorySplit.Send(own, 0, 0, 0); }, "CmdInventorySplit refused: 0 is not positive"},
      {[&] { Player::cmdSwapInventoryInventory.Send(own, 0, 3); }, "refused: 3 is no index of the 3 inventory slots"},
      {[&] { Player::cmdBankToInventory.Send(own, 0); }, "CmdBankToInventory refused: 0 is no index of the 0 bank slots"},
      {[&] { Player::cmdTakeLootItem.Send(own, 0); }, "CmdTakeLootItem refused: 0 is no index of the 0 slots of the target"},
      {[&] { Player::cmdCraft.Send(own, std::string("Bread"), std::vector<std::int32_t>{0, -1, 0}); },
       "CmdCraft refused: the inventory slot 0 is given twice"},
      {[&] { Player::cmdTradeRequestSend.Send(own, std::string(65, 'x')); }, "refused: a text of 65 characters"},
      {[&] { Player::cmdTradeOfferGold.Send(own, std::int64_t{-1}); }, "CmdTradeOfferGold refused: -1 is negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    // One capture per case, so that an earlier refusal cannot satisfy a later expectation.
    LogCapture log;
    c.send();
    // A second apart: the connection's log writes every refusal in full.
    worlds.StepSeconds(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.refusal));
    // These must still hold what they held before the send: -1, the direction set above and 0.
    EXPECT_EQ(alice->currentSkill.get(), -1);
    EXPECT_EQ(alice->lookDirection, (engine::Vector2{0, -1}));
    EXPECT_EQ(alice->skillExperienceIndex(), 0);
  }
}

TEST_F(PlayerRemoteTest, ALookDirectionIsOneOfTheFourAndReachesTheOtherObservers) {
  // The larger component wins and keeps its sign: x at -0.9 outweighs y at 0.3, so the result is
  // (-1, 0).
  Player::cmdSetLookDirection.Send(AliceAt(0), engine::Vector2{-0.9f, 0.3f});
  worlds.Step(3);
  EXPECT_EQ(alice->lookDirection, (engine::Vector2{-1, 0}));
  EXPECT_EQ(AliceAt(1).lookDirection, (engine::Vector2{-1, 0}));
}

TEST_F(PlayerRemoteTest, TheOwnerOnlyStateReachesTheOwnerAndNoOtherObserver) {
  // Everything is filled on the server with values that differ from the defaults, so a value
  // arriving at a client can be told from one never sent. The bank size, for instance, is 20
  // against a default of 10, and the experience index -1 against 0.
  alice->inventoryBank().Add(ItemSlot(Item(ScriptableItem::Get(Extensions::GetStableHashCode("Potion"))), 3));
  alice->inventoryPet().Add(ItemSlot());
  alice->friendList().Add(Friend{});
  alice->itemDelivery().Add(ItemDelivery{});
  alice->quests().Add(Quest{});
  alice->seasonLoots().Add(ItemSeasonSlot{});
  alice->skillLevelList().Add(2);
  alice->skillExperienceList().Add(40);
  alice->talentPoint(3);
  alice->inventoryBankSize(20);
  alice->skillExperienceIndex(-1);
  alice->inGuildTerritory(std::string("Wolves"));
  worlds.Step(2);

  const Player& own = AliceAt(0);
  EXPECT_EQ(own.inventoryBank().size(), 1);
  EXPECT_EQ(own.inventoryBank()[0].amount, 3);
  EXPECT_EQ(own.friendList().size(), 1);
  EXPECT_EQ(own.skillLevelList()[0], 2);
  EXPECT_EQ(own.talentPoint(), 3);
  EXPECT_EQ(own.inventoryBankSize(), 20);
  EXPECT_EQ(own.skillExperienceIndex(), -1);
  EXPECT_EQ(own.inGuildTerritory(), engine::NullableString("Wolves"));

  // Client 1 is an observer and not the owner, so its copy must still show the defaults, including
  // the bank size of 10.
  const Player& seen = AliceAt(1);
  for (int size : {seen.inventoryBank().size(), seen.inventoryPet().size(), seen.friendList().size(),
                   seen.itemDelivery().size(), seen.quests().size(), seen.seasonLoots().size(),
                   seen.skillLevelList().size(), seen.skillExperienceList().size()})
    EXPECT_EQ(size, 0);
  EXPECT_EQ(seen.talentPoint(), 0);
  EXPECT_EQ(seen.inventoryBankSize(), 10);
  EXPECT_EQ(seen.skillExperienceIndex(), 0);
  EXPECT_FALSE(seen.inGuildTerritory());
}

TEST(PlayerSyncToOwnerTest, NoTemplateCanShareItWithEveryObserver) {
  // The template names its components as text, so the types are registered before it is parsed.
  RegisterGameTypes();
  const auto document = nlohmann::json::parse(R"({"type": "Template", "components": [
      {"type": "NetworkIdentity"}, {"type": "PlayerSyncToOwner", "syncMode": "Observers"}]})");
  EXPECT_THROW(engine::Template::Parse(document, "Templates/Leaky"), engine::AssetError);
  // Without an explicit mode the component already syncs to the owner alone.
  EXPECT_EQ(PlayerSyncToOwner().syncMode, engine::SyncMode::Owner);
}

TEST(PlayerSyncToOwnerTest, APlayerTemplateWithoutItIsRefusedAsItLoads) {
  RegisterGameTypes();
  const auto document = nlohmann::json::parse(R"({"type": "Template", "components": [
      {"type": "NetworkIdentity"}, {"type": "Player"}]})");
  // Caught by hand and not with EXPECT_THROW, because the message is examined: another AssetError
  // must not pass for this one.
  try {
    engine::Template::Parse(document, "Templates/Forgetful");
    ADD_FAILURE() << "loaded";
  } catch (const engine::AssetError& error) {
    EXPECT_NE(std::string(error.what()).find("a Player needs a PlayerSyncToOwner on the same object"), std::string::npos)
        << error.what();
    // The message has to name the template as well, so that the file to mend can be found.
    EXPECT_NE(std::string(error.what()).find("Templates/Forgetful"), std::string::npos) << error.what();
  }
}

TEST_F(PlayerRemoteTest, EachWorldKnowsItsOwnOnlinePlayers) {
  // Pointers are compared, not names: the server's registry must give the server's objects, and
  // each client's registry that client's own copies.
  EXPECT_EQ(alice->onlinePlayers().Find("Alice"), alice);
  EXPECT_EQ(alice->onlinePlayers().Find("Bob"), bob);
  for (int client : {0, 1}) {
    const OnlinePlayers& seen = AliceAt(client).onlinePlayers();
    EXPECT_EQ(seen.Find("Alice"), &AliceAt(client));
    EXPECT_EQ(seen.Find("Bob"), worlds.Copy<Player>(client, *bob));
  }

  // Destroyed on the server only; the client's entry must vanish through the network.
  worlds.server().Destroy(bob->sceneObject());
  worlds.Step(2);
  EXPECT_EQ(alice->onlinePlayers().Find("Bob"), nullptr);
  EXPECT_EQ(AliceAt(0).onlinePlayers().Find("Bob"), nullptr);
}

TEST_F(PlayerRemoteTest, AnEntryGoesOnlyWithThePlayerItStillNames) {
  engine::SceneObject& another = worlds.serverWorld.Instantiate(worlds.champion());
  // The name is given before the spawn, so the second Alice is already called that when the
  // network object comes to life.
  another.name("Alice");
  worlds.server().Spawn(another);
  Player& twin = *another.GetComponent<Player>();
  worlds.Step(2);
  // The later player takes over the entry. The rest of the test depends on this, hence ASSERT.
  ASSERT_EQ(alice->onlinePlayers().Find("Alice"), &twin);

  // The first Alice leaves while the entry points to her twin. Removing by name alone would make
  // the twin impossible to find, on the server and on the clients.
  worlds.server().Destroy(alice->sceneObject());
  worlds.Step(2);
  EXPECT_EQ(twin.onlinePlayers().Find("Alice"), &twin);
  EXPECT_EQ(worlds.Copy<Player>(1, twin)->onlinePlayers().Find("Alice"), worlds.Copy<Player>(1, twin));

  worlds.server().Destroy(twin.sceneObject());
  worlds.Step(2);
  // Both players are gone, so the registry is fetched from the world and no longer through one of
  // them.
  EXPECT_EQ(worlds.serverWorld.Get<OnlinePlayers>().Find("Alice"), nullptr);
}

}  // namespace
}  // namespace kv
