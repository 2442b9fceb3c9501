// The stand-in's player state machine, driven as a client drives it: the skill
// and look direction of CmdUseSkill, the queued requests, the stun and the death.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/items/ScriptableItem.h"
#include "core/skills/ScriptableSkill.h"
#include "core/support/Extensions.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "net/NetworkStartPosition.h"
#include "net/NetworkTime.h"
#include "player/NavMeshAgent2D.h"
#include "server/StandInServer.h"
#include "tests/core/definitions/DefinitionFixture.h"
#include "tests/player/PlayerWorld.h"
#include "tests/player/WalkerScene.h"
#include "world/Monster.h"

namespace kv {
namespace {

// Finds the definition by the stable hash of its name, so the name has to match a skill the worlds
// loaded: "Jab" for the resource "Skills/Test/Jab".
Skill Learned(const char* name) {
  Skill skill(&ScriptableSkill::Get(Extensions::GetStableHashCode(name)), 0);
  skill.level = 1;
  return skill;
}

class PlayerStateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StandInServer::InstallIn(worlds.serverWorld);
    worlds.ConnectAll();
    alice = &worlds.AddChampion(0, "Alice");
    // The order sets the indices the tests use: Strike is 0 and Lonely 1. A skill that a test adds
    // afterwards becomes 2.
    alice->skills.Add(Learned("Strike"));  // 10 mana, cast 1 s, cooldown 3 s
    alice->skills.Add(Learned("Lonely"));  // no target needed
    alice->health(100);
    alice->mana(100);
    goblin = &Goblin();
    // Lets alice and the goblin reach the clients, because Own and Use dereference the client's
    // copies.
    worlds.Step(2);
  }
  Monster& Goblin() {
    // One unit from the origin, and with 1000 health, so a hit shows as any value below 1000.
    Monster& monster = worlds.Spawn<Monster>(worlds.data.goblin(), {1, 0, 0});
    monster._healthMax = {1000, 0};
    monster.health(1000);
    return monster;
  }
  // Client 0's copy of alice. Commands are sent from it, while alice herself is the server's
  // object that the tests read and change directly.
  Player& Own() { return *worlds.Copy<Player>(0, *alice); }
  // The server's clock, since cooldowns and the end of a stun are measured against it.
  double Now() { return worlds.serverWorld.Get<engine::NetworkTime>().time(); }
  // Targets the goblin and asks for the skill, as the owning client does.
  void Use(int skillIndex, Entity& at) {
    // The target goes first, so that it is set by the time the server handles the skill.
    Player::cmdSetTarget.Send(Own(), &worlds.Copy<Entity>(0, at)->netIdentity());
    Player::cmdUseSkill.Send(Own(), skillIndex, engine::Vector2{1, 0.2f});
    // Enough frames for both commands to arrive and the cast to start, yet few enough that even
    // Jab's half second is still running.
    worlds.Step(3);
  }

  // Outlives the worlds that load it.
  std::unique_ptr<engine::Scene> town;
  // "Jab" hurts one target, which the game server resolves; "Chant" is a long
  // harmless cast; the "Strike Scroll" casts Strike as if the player chose it.
  test::PlayerWorlds worlds{2, [](const test::TempResources& resources) {
                              resources.Write("Skills/Test/Jab", R"({"type": "TargetDamageSkill",
                                  "damage": {"baseValue": 30}, "castTime": {"baseValue": 0.5},
                                  "castRange": {"baseValue": 3}})");
                              resources.Write("Skills/Test/Chant", R"({"type": "StrikeSkill", "needsTarget": false,
                                  "castTime": {"baseValue": 2}})");
                              resources.Write("Items/Strike Scroll", R"({"type": "LaunchSpellItem", "maxStack": 5,
                                  "cooldown": 0.5, "ApplySkillDirectly": false, "skill": "Strike"})");
                            }};
  Player* alice = nullptr;
  Monster* goblin = nullptr;
};

TEST_F(PlayerStateMachineTest, ACastGoesFromIdleToCastingAndBackWithItsCooldown) {
  Use(0, *goblin);
  EXPECT_EQ(alice->state(), "CASTING");
  EXPECT_EQ(Own().state(), "CASTING");
  // The direction sent was {1, 0.2}: the server keeps the main axis and drops the small upward
  // part.
  EXPECT_EQ(alice->lookDirection, (engine::Vector2{1, 0}));
  // The damage comes with the end of the cast, so nothing has been lost yet.
  EXPECT_EQ(goblin->health(), 1000);

  // Strike casts for one second and some frames of that have passed, so this second takes it past
  // its end.
  worlds.StepSeconds(1);
  EXPECT_EQ(alice->state(), "IDLE");
  EXPECT_EQ(alice->currentSkill.get(), -1);
  EXPECT_LT(goblin->health(), 1000);
  // Strike costs 10 of the 100 mana.
  EXPECT_EQ(alice->mana(), 90);
  // The cooldown of 3 s began when the cast ended, within the second just stepped, so about 2 s or
  // more remain and 1.5 leaves some margin.
  EXPECT_GT(alice->skills[0].CooldownRemaining(Now()), 1.5f);

  Use(0, *goblin);
  EXPECT_EQ(alice->state(), "IDLE") << "on cooldown";
  worlds.StepSeconds(3);
  Use(0, *goblin);
  EXPECT_EQ(alice->state(), "CASTING");
}

TEST_F(PlayerStateMachineTest, ACastEndsOnlyWithItsOwnSkillAndHandsOverTheQueuedTarget) {
  Monster& second = Goblin();
  // The second goblin has to reach client 0 before its copy is dereferenced below.
  worlds.Step();
  Use(0, *goblin);
  // Another skill and another target while the cast runs.
  Player::cmdUseSkill.Send(Own(), 1, engine::Vector2{0, 1});
  Player::cmdSetTarget.Send(Own(), &worlds.Copy<Entity>(0, second)->netIdentity());
  // The running cast keeps its skill and its target. The new target waits in nextTarget, and the
  // request for skill 1 does not replace current skill 0.
  worlds.Step(2);
  EXPECT_EQ(alice->state(), "CASTING");
  EXPECT_EQ(alice->currentSkill.get(), 0);
  EXPECT_EQ(alice->target(), goblin);
  EXPECT_EQ(alice->nextTarget(), &second);

  worlds.StepSeconds(1);
  EXPECT_EQ(alice->state(), "IDLE");
  // The first goblin was hurt although the second is the target afterwards: the hit is resolved
  // before the queued target takes over.
  EXPECT_LT(goblin->health(), 1000);
  EXPECT_EQ(alice->target(), &second);
  EXPECT_EQ(alice->nextTarget(), nullptr);
}

TEST_F(PlayerStateMachineTest, AScrollStartsItsSkillOutsideACastAndChangesNothingDuringOne) {
  // Becomes skill index 2, after Strike and Lonely.
  alice->skills.Add(Learned("Chant"));
  // Two scrolls, so that using one shows as an amount of 1 and the slot still has one to read
  // during Chant.
  alice->inventory.Add(ItemSlot(Item(ScriptableItem::Get(Extensions::GetStableHashCode("Strike Scroll"))), 2));
  worlds.Step(2);
  const auto read = [this] {
    Player::cmdUseInventoryItem.Send(Own(), 0);
    worlds.Step(3);
  };
  Player::cmdSetTarget.Send(Own(), &worlds.Copy<Entity>(0, *goblin)->netIdentity());
  read();
  EXPECT_EQ(alice->state(), "CASTING");
  // The scroll starts alice's own learned Strike, at index 0.
  EXPECT_EQ(alice->currentSkill.get(), 0);
  EXPECT_EQ(alice->inventory[0].amount, 1);
  // Ends Strike's cast and also outlasts the scroll's own cooldown of 0.5 s, so the second reading
  // below is refused for the cast and not for that cooldown.
  worlds.StepSeconds(1);
  const std::int32_t struck = goblin->health();
  ASSERT_LT(struck, 1000);

  // Strike cools down; a scroll read during Chant's cast would end that cast at once.
  Use(2, *goblin);
  ASSERT_EQ(alice->state(), "CASTING");
  read();
  EXPECT_EQ(alice->state(), "CASTING");
  EXPECT_EQ(alice->currentSkill.get(), 2);
  // Neither used up nor put on cooldown: a scroll refused during a cast costs nothing.
  EXPECT_EQ(alice->inventory[0].amount, 1);
  EXPECT_EQ(alice->GetItemCooldown("Strike Scroll"), 0.0f);
  worlds.StepSeconds(2);
  EXPECT_EQ(alice->state(), "IDLE");
  EXPECT_EQ(goblin->health(), struck) << "Chant does no harm";
}

TEST_F(PlayerStateMachineTest, ASingleTargetHitLandsAtTheEndOfTheCastAndAHitOnAPlayerIsLogged) {
  alice->skills.Add(Learned("Jab"));
  // One unit away, within Jab's range of 3, and played by client 1.
  Player& bob = worlds.AddChampion(1, "Bob", {1, 0, 0});
  alice->inPvpZone = true;
  worlds.StepSeconds(10);  // past the newcomer's respawn protection
  // Starts after the wait, so only log lines from the Jab are counted.
  engine::LogCapture log;
  Use(2, bob);
  ASSERT_EQ(alice->state(), "CASTING");
  const std::int32_t before = bob.health();
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "hit: ")) << "not before the cast ends";
  worlds.StepSeconds(1);
  EXPECT_EQ(alice->state(), "IDLE");
  EXPECT_LT(bob.health(), before);
  // The text stops before the amount, so the test holds whatever the damage comes to.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "hit: Alice hit Bob with Jab for "), 1u);
}

TEST_F(PlayerStateMachineTest, AStunOrACancelEndsTheCastWithoutItsEffect) {
  // Both ways run in the same world, and the second pass can only start its cast if the first left
  // no cooldown behind.
  for (const char* how : {"stun", "cancel"}) {
    SCOPED_TRACE(how);
    Use(0, *goblin);
    ASSERT_EQ(alice->state(), "CASTING");
    // The stun of 0.5 s is still on after the two frames below and over after the full second that
    // follows.
    if (how == std::string("stun")) alice->stunTimeEnd = Now() + 0.5;
    else Player::cmdCancelAction.Send(Own());
    worlds.Step(2);
    EXPECT_EQ(alice->state(), how == std::string("stun") ? "STUNNED" : "IDLE");
    EXPECT_EQ(alice->currentSkill.get(), -1);
    EXPECT_TRUE(alice->skills[0].IsReady(Now())) << "no cooldown for a cast that never ended";
    // Also longer than the rest of the cast would have taken, so an effect that was only delayed
    // would show in the goblin's health or alice's mana.
    worlds.StepSeconds(1);
    EXPECT_EQ(alice->state(), "IDLE");
    EXPECT_EQ(goblin->health(), 1000);
    EXPECT_EQ(alice->mana(), 100);
  }
  // Idle, a cancel lets the target go.
  Player::cmdCancelAction.Send(Own());
  worlds.Step(2);
  EXPECT_EQ(alice->target(), nullptr);
}

TEST_F(PlayerStateMachineTest, TheDeadWaitForTheirRespawnAtTheNearestStartPosition) {
  engine::SceneObject& start = worlds.serverWorld.CreateObject("Start");
  start.transform().position({5, 5, 0});
  start.AddComponent<engine::NetworkStartPosition>();
  // Asked for while alive, a respawn does not wait for the death.
  Player::cmdRespawn.Send(Own());
  // Handles the early request while alice lives. If it were remembered, she would be back on her
  // feet within the second stepped after her death.
  worlds.Step(2);
  alice->health(0);
  worlds.Step(2);
  EXPECT_EQ(alice->state(), "DEAD");
  EXPECT_EQ(Own().state(), "DEAD");
  worlds.StepSeconds(1);
  EXPECT_EQ(alice->state(), "DEAD");
  EXPECT_EQ(alice->lastRespawnTime, 0);

  Player::cmdRespawn.Send(Own());
  // Read before the request is handled, so the respawn time must fall after it and no later than
  // the time once the frames have passed.
  const double asked = Now();
  worlds.Step(2);
  EXPECT_EQ(alice->state(), "IDLE");
  EXPECT_EQ(alice->health(), alice->healthMax());
  EXPECT_GT(alice->lastRespawnTime, asked);
  EXPECT_LE(alice->lastRespawnTime, Now());
  // The position of the start created above, which shows that she was moved and not just revived
  // in place.
  EXPECT_EQ(alice->transform().position(), (engine::Vector3{5, 5, 0}));
}

TEST_F(PlayerStateMachineTest, AWalkerMovesUntilItArrivesAndStopsWhereItDies) {
  // Kept in the fixture's member, which is declared above worlds and so is destroyed after them.
  town = engine::Scene::Parse(nlohmann::json::parse(kWalkerTown), "walker-town.json");
  worlds.serverWorld.LoadScene(*town);
  Player& walker = worlds.AddChampion(1, "Walker", {2, 5, 0});
  // The walker is given its agent by hand, both as a component and in the field read below.
  walker.agent = &walker.sceneObject().AddComponent<NavMeshAgent2D>();
  walker.health(100);
  worlds.Step(2);
  walker.agent->destination({5, 5});
  worlds.Step(3);
  EXPECT_EQ(walker.state(), "MOVING");
  // Three units from x 2 to x 5, with time to spare to arrive and turn idle again.
  worlds.StepSeconds(5);
  EXPECT_EQ(walker.state(), "IDLE");

  walker.agent->destination({9, 5});
  worlds.Step(3);
  ASSERT_EQ(walker.state(), "MOVING");
  walker.health(0);
  // One frame is enough for the death to be noticed, and the position is taken right after it.
  worlds.Step();
  EXPECT_EQ(walker.state(), "DEAD");
  const engine::Vector3 fell = walker.transform().position();
  // The destination at x 9 was not reached, so a path that outlived its walker would carry the
  // body on during these two seconds.
  worlds.StepSeconds(2);
  EXPECT_FALSE(walker.IsMoving());
  EXPECT_EQ(walker.transform().position(), fell);
}

TEST_F(PlayerStateMachineTest, TheCommandsOfADeadPlayerChangeNothing) {
  // Differs from both directions sent below, {1, 0.2} and {1, 0}, so either one taking effect
  // would show.
  alice->lookDirection = {0, -1};
  alice->health(0);
  worlds.Step(2);
  ASSERT_EQ(alice->state(), "DEAD");
  Use(0, *goblin);
  Player::cmdSetLookDirection.Send(Own(), engine::Vector2{1, 0});
  // Asks for index 2 while the value stays 0, so an accepted command could not go unnoticed.
  Player::cmdSwitchSkillTraining.Send(Own(), std::int8_t{2});
  worlds.Step(2);
  EXPECT_EQ(alice->state(), "DEAD");
  EXPECT_EQ(alice->currentSkill.get(), -1);
  // Use sends a target before the skill; still having none shows that this command is refused as
  // well.
  EXPECT_EQ(alice->target(), nullptr);
  EXPECT_EQ(alice->lookDirection, (engine::Vector2{0, -1}));
  EXPECT_EQ(alice->skillExperienceIndex(), 0);
}

}  // namespace
}  // namespace kv
