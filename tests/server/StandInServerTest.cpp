// The stand-in's bodies of the commands the game leaves to the game server: each
// checks on the server what the client checked and changes only what the client
// reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "connection/NetworkManagerMMO.h"
#include "core/items/EquipmentItem.h"
#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/runtime/Log.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "net/NetworkTime.h"
#include "server/StandInServer.h"
#include "tests/player/PlayerData.h"
#include "tests/player/PlayerWorld.h"
#include "world/Npc.h"

namespace kv {
namespace {

// Items are found by the stable hash of their name. The cast to a reference throws std::bad_cast
// if the item is not equipment, so a wrong name in a test cannot go on as a null look.
const EquipmentItem& Look(const char* name) {
  return dynamic_cast<const EquipmentItem&>(ScriptableItem::Get(Extensions::GetStableHashCode(name)));
}

// Commands are sent from the client's copy of Alice and judged on the server's Alice. Tests step
// the worlds between the two, since a command and the values it changes both need frames to
// travel.
class StandInServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    worlds.ConnectAll();
    alice = &worlds.AddChampion(0, "Alice");
    test::GiveRules(*alice);
    alice->health(100);
    worlds.Step(2);
  }
  // The copy is looked up at each call, so tests hold no pointer to it across steps.
  Player& Own() { return *worlds.Copy<Player>(0, *alice); }
  // A non-player character at the position, as the player's target.
  Npc& TalkTo(engine::Vector3 at) {
    // Each call makes and spawns a further character and moves the target to it, so a test that
    // calls this twice is judged by the latest one. The target is set on the server's Alice
    // directly, without a command from the client.
    engine::SceneObject& object = worlds.serverWorld.CreateObject("Barber");
    object.AddComponent<engine::NetworkIdentity>();
    Npc& npc = object.AddComponent<Npc>();
    object.transform().position(at);
    worlds.server().Spawn(object);
    alice->target(&npc);
    return npc;
  }

  test::PlayerWorlds worlds{1, test::WritePlayerData};
  StandInServer& server = StandInServer::InstallIn(worlds.serverWorld);
  Player* alice = nullptr;
};

TEST_F(StandInServerTest, SkillsAreLearnedAndRaisedAsTheRulesAllow) {
  alice->skills.Add(Skill(&test::SkillNamed("Cleave"), 0));  // a class skill
  alice->skills.Add(Skill(&test::SkillNamed("Jump"), 0));    // in no class list
  alice->talentPoint(1);
  worlds.Step(2);
  struct Case {
    bool learn;
    int index;
    int cleave, jump, points;
  };
  // The cases build on each other in this order. The single point goes into Cleave in the first,
  // so the second and third are refused, while the last raises Jump from 0 to 1 with no points
  // left.
  for (const Case& c : {Case{true, 0, 1, 0, 0},     // learned for the point
                        Case{true, 1, 1, 0, 0},     // no point left to learn with
                        Case{false, 0, 1, 0, 0},    // a class skill rises for a point only
                        Case{false, 1, 1, 1, 0}}) {  // another one rises for nothing
    if (c.learn) Player::cmdLearnSkill.Send(Own(), c.index);
    else Player::cmdUpgradeSkill.Send(Own(), c.index);
    worlds.Step(2);
    // The levels and points are read from the client's copy, so each case also shows that the
    // result was sent back.
    EXPECT_EQ(Own().skills[0].level, c.cleave);
    EXPECT_EQ(Own().skills[1].level, c.jump);
    EXPECT_EQ(Own().talentPoint(), c.points);
  }
}

TEST_F(StandInServerTest, TheTrainedSkillIsSwitchedForTheOwner) {
  // The second value is negative, so the sign has to survive the way to the server and back.
  for (std::int8_t type : {std::int8_t{3}, std::int8_t{-1}}) {
    Player::cmdSwitchSkillTraining.Send(Own(), type);
    worlds.Step(2);
    EXPECT_EQ(alice->skillExperienceIndex(), type);
    EXPECT_EQ(Own().skillExperienceIndex(), type);
  }
}

TEST_F(StandInServerTest, PvpModeIsSwitchedAtANonPlayerCharacterAndNotLeftInAFight) {
  Player::cmdOpenPvp.Send(Own(), true);
  worlds.Step(2);
  EXPECT_FALSE(alice->IsPvpOn()) << "no one to talk to";
  // Five units away is too far to talk, while the half unit used further down is near enough.
  TalkTo({5, 0, 0});
  Player::cmdOpenPvp.Send(Own(), true);
  worlds.Step(2);
  EXPECT_FALSE(alice->IsPvpOn()) << "out of reach";

  TalkTo({0.5f, 0, 0});
  Player::cmdOpenPvp.Send(Own(), true);
  worlds.Step(2);
  EXPECT_TRUE(alice->IsPvpOn());
  // The last fight is set to the server's present time, which puts Alice in combat without a real
  // fight. Ten seconds later the same request is accepted.
  alice->lastCombatTime = worlds.serverWorld.Get<engine::NetworkTime>().time();
  Player::cmdOpenPvp.Send(Own(), false);
  worlds.Step(2);
  EXPECT_TRUE(alice->IsPvpOn()) << "still in combat";
  worlds.StepSeconds(10);
  Player::cmdOpenPvp.Send(Own(), false);
  worlds.Step(2);
  EXPECT_FALSE(alice->IsPvpOn());
  EXPECT_FALSE(Own().IsPvpOn());
}

TEST_F(StandInServerTest, TheTutorialIsSkippedToTheSecondLevelOnce) {
  Player::cmdSkipTutorial.Send(Own());
  worlds.Step(2);
  EXPECT_EQ(Own().level.get(), 2);
  // The experience is kept so that the second skip can be shown to change neither the level nor
  // the experience.
  const std::int64_t experience = alice->experience();
  Player::cmdSkipTutorial.Send(Own());
  worlds.Step(2);
  EXPECT_EQ(alice->level.get(), 2);
  EXPECT_EQ(alice->experience(), experience);
}

TEST_F(StandInServerTest, AHaircutTakesATicketAndChangesTheLooksAtTheBarber) {
  // These lists give the valid choices: index 0 for body and beard, 0 or 1 for hair. The command's
  // three numbers are indices into them in that order.
  auto& looks = worlds.serverWorld.CreateObject("NetworkManager").AddComponent<NetworkManagerMMO>();
  looks.playerBody = {&Look("Shield")};
  looks.playerBeard = {&Look("Helm")};
  looks.playerHair = {&Look("Helm"), &Look("Shield")};
  // The two new categories come after those that GiveRules set up, which puts the beard in slot 8
  // and the hair in slot 9, behind the body in slot 7.
  alice->equipmentInfo.push_back({"Beard", {}, {}});
  alice->equipmentInfo.push_back({"Hair", {}, {}});
  // Each category gets an empty slot, so that the equipment list has an entry at every index the
  // haircut writes or the test reads.
  for (std::size_t i = 0; i < alice->equipmentInfo.size(); ++i) alice->equipment.Add(ItemSlot());
  TalkTo({0.5f, 0, 0});
  worlds.Step(2);

  Player::cmdUpdateHairDress.Send(Own(), 0, 0, 1);
  worlds.Step(2);
  EXPECT_EQ(alice->equipment[7].amount, 0) << "no ticket";

  alice->inventory.Add(ItemSlot(Item(ScriptableItem::Get(Extensions::GetStableHashCode("HaircutTicket"))), 2));
  // The capture has to exist before the command runs, or the warning would be missed.
  engine::LogCapture log;
  // Hair has two looks, so index 2 is one past the end. The whole request is refused, and both
  // tickets are kept.
  Player::cmdUpdateHairDress.Send(Own(), 0, 0, 2);
  worlds.Step(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CmdUpdateHairDress refused: no look 0, 0, 2"));
  EXPECT_EQ(alice->inventory[0].amount, 2);

  // The choice 0, 0, 1 gives Shield for the body, Helm for the beard and Shield for the hair, and
  // costs one of the two tickets.
  Player::cmdUpdateHairDress.Send(Own(), 0, 0, 1);
  worlds.Step(2);
  EXPECT_EQ(alice->inventory[0].amount, 1);
  EXPECT_EQ(Own().equipment[7].item.name(), "Shield");
  EXPECT_EQ(Own().equipment[8].item.name(), "Helm");
  EXPECT_EQ(Own().equipment[9].item.name(), "Shield");
}

// What reaches a client is looked for by the calls' ids in its packets.
TEST(StandInServerStartTest, APlayersStartIsAnsweredWithTheDaylight) {
  test::PlayerWorlds worlds{1};
  StandInServer::InstallIn(worlds.serverWorld);
  worlds.ConnectAll();
  std::vector<std::uint8_t> received;
  engine::LoopbackTransport& transport = worlds.clientTransport(0);
  // The handler is wrapped before the player is added, since the answers come during its start.
  // Packets still go on to the former handler, without which the client would stop working.
  transport.clientEvents.data = [&received, next = transport.clientEvents.data](
                                    std::span<const std::uint8_t> packet, int channel) {
    received.insert(received.end(), packet.begin(), packet.end());
    next(packet, channel);
  };
  worlds.AddChampion(0, "Alice");  // its client sends CmdPlayerInit as it starts
  worlds.Step(3);
  const auto arrived = [&received](const engine::RemoteCall& call) {
    std::vector<std::uint8_t> id;
    // The id is laid out with its lowest byte first, so a hash of 0x11223344 is looked for as 44
    // 33 22 11. The cast to unsigned comes before the shift so that a negative hash does not drag
    // its sign along.
    for (int i = 0; i < 4; ++i) id.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(call.hash) >> (8 * i)));
    return std::search(received.begin(), received.end(), id.begin(), id.end()) != received.end();
  };
  EXPECT_TRUE(arrived(Player::targetSetAmbiantLight.call()));
  EXPECT_TRUE(arrived(Player::targetSetNightMode.call()));
}

}  // namespace
}  // namespace kv
