/*
 * Pins how an entity's synchronised state behaves: the bytes and dirty bits it produces, the
 * copies its frame keeps, when it may rest, and what overlays, zones, revival and aggro make of
 * it. Most tests use one of two settings. A lone server world lets a value be written and
 * inspected at once, while a server with connected clients needs a Step before a change shows on a
 * client's copy. The wire tests spell out the expected bytes by hand, and the same layout is fed
 * back through OnDeserialize to act as a received update.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/entity/AggroArea.h"
#include "core/skills/BuffSkill.h"
#include "core/support/Extensions.h"
#include "events/CTFZone.h"
#include "hud/UISettings.h"
#include "hud/UISoftPopup.h"
#include "ui/widgets/Text.h"
#include "engine/runtime/Log.h"
#include "engine/presentation/TextLabel.h"
#include "engine/scene/Scene.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"
#include "physics/BoxCollider2D.h"
#include "player/NavMeshAgent2D.h"
#include "player/Player.h"
#include "tests/core/entity/EntityWorld.h"
#include "world/Monster.h"
#include "world/OpenPVPZone.h"
#include "world/Pet.h"
#include "world/SafeZone.h"

namespace kv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes are copied out because the writer ends with this call. With initialState false, the
// output depends on the dirty bits set at that moment, so callers clear them before the change
// they want to see.
Bytes Serialized(Entity& entity, bool initialState) {
  engine::NetworkWriter writer;
  entity.OnSerialize(writer, initialState);
  return {writer.bytes().begin(), writer.bytes().end()};
}

// Writes the low byte first: 0xC0 with width 8 becomes C0 followed by seven zero bytes. The width
// must not exceed 8, since a shift by 64 or more is undefined.
void Append(Bytes& bytes, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The cast is to a reference, so a name that belongs to another kind of skill throws std::bad_cast
// instead of giving a null pointer.
const BuffSkill& BuffDefinition(const char* name) {
  return dynamic_cast<const BuffSkill&>(ScriptableSkill::Get(Extensions::GetStableHashCode(name)));
}

TEST(EntityWireTest, TheInitialStateIsTheFourListsThenTheTwelveVariablesInBitOrder) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  Bytes expected;
  // An empty list still takes eight zero bytes, so the variables start at byte 32.
  for (int list = 0; list < 4; ++list) Append(expected, 0, 8);  // skills, buffs, inventory, equipment: empty
  // The length prefix is two bytes and counts one more than the text: 5 for the four letters of
  // IDLE.
  expected.insert(expected.end(), {0x05, 0x00, 'I', 'D', 'L', 'E'});  // _state
  Append(expected, 0, 8);                                              // lastCombatTime
  Append(expected, 0, 4);                                              // _target: none
  expected.push_back(0);                                               // m_AdminHide
  Append(expected, 1, 4);                                              // level
  Append(expected, 0, 8);                                              // combatTimer
  Append(expected, 1, 4);                                              // _health
  expected.insert(expected.end(), {100, 100});                         // healthPct, manaPct
  Append(expected, 1, 4);                                              // _mana
  // The index is signed, and -1 travels as four bytes of 0xFF.
  Append(expected, 0xFFFFFFFF, 4);                                     // currentSkill -1
  Append(expected, 0, 8);                                              // _gold
  EXPECT_EQ(Serialized(goblin, true), expected);
}

TEST(EntityWireTest, AChangeOfHealthAloneIsTheMask0xC0ThenAnInt32AndAByte) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  // With stamina at zero the maximum is exactly the 120 set below, which makes the percentage
  // predictable.
  goblin._stamina = {0, 0};
  goblin._healthMax = {120, 0};
  // Drops the bits that creation and setup left behind, so the delta holds the health change
  // alone.
  goblin.ClearAllDirtyBits();
  goblin.health(59);
  Bytes expected;
  Append(expected, 0, 8);     // no list changed
  // Bit 0x40 is _health and 0x80 is healthPct. One call to the setter writes both, so they travel
  // together.
  Append(expected, 0xC0, 8);  // _health and healthPct
  Append(expected, 59, 4);
  // 59 of 120 is 49.17 percent, cut to 49.
  expected.push_back(49);
  EXPECT_EQ(Serialized(goblin, false), expected);

  goblin.ClearAllDirtyBits();
  goblin.health(59);
  EXPECT_EQ(goblin.syncVarDirtyBits(), 0u) << "writing the same value marks nothing";
}

TEST(EntityWireTest, EachVariableHasItsBit) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  Monster& other = server.Make<Monster>();
  // Each bit is one shifted by the variable's place in the wire order. Bit 0x40 is absent here
  // because the health setter marks two bits at once. Every written value differs from the one in
  // place, since an equal value would mark nothing.
  const struct {
    const char* name;
    std::uint64_t bit;
    std::function<void()> write;
  } cases[] = {
      {"_state", 0x1, [&] { goblin._state = "DEAD"; }},
      {"lastCombatTime", 0x2, [&] { goblin.lastCombatTime = 5.0; }},
      {"_target", 0x4, [&] { goblin.target(&other); }},
      {"m_AdminHide", 0x8, [&] { goblin.m_AdminHide = true; }},
      {"level", 0x10, [&] { goblin.level = 3; }},
      {"combatTimer", 0x20, [&] { goblin.combatTimer = 1.0; }},
      {"healthPct", 0x80, [&] { goblin.healthPct = 7; }},
      {"manaPct", 0x100, [&] { goblin.manaPct = 7; }},
      {"_mana", 0x200, [&] { goblin._mana = 7; }},
      {"currentSkill", 0x400, [&] { goblin.currentSkill = 2; }},
      {"_gold", 0x800, [&] { goblin.gold(300); }},
  };
  for (const auto& c : cases) {
    // Clearing before each write lets the exact comparison also prove that no neighbouring bit was
    // touched.
    goblin.ClearAllDirtyBits();
    c.write();
    EXPECT_EQ(goblin.syncVarDirtyBits(), c.bit) << c.name;
  }
}

TEST(EntityWireTest, AReceivedLevelEqualToTheCurrentOneRunsNoLevelHook) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  engine::SceneObject& label = server.world.CreateObject("Level", &goblin.transform());
  // The hook shows the level in this label, which gives the test something visible to check.
  goblin.levelOverlay = &label.AddComponent<engine::TextLabel>();
  auto receiveLevel = [&](std::int32_t level) {
    Bytes delta;
    // A delta is the mask of changed lists, the mask of changed variables, then the values
    // themselves. Here no list changed and only the level bit is set.
    Append(delta, 0, 8);
    Append(delta, 0x10, 8);
    Append(delta, static_cast<std::uint32_t>(level), 4);
    engine::NetworkReader reader(delta);
    goblin.OnDeserialize(reader, false);
  };
  receiveLevel(4);
  EXPECT_EQ(goblin.levelOverlay->text, "lvl 4");
  // This marker would be overwritten if the second, equal level ran the hook again.
  goblin.levelOverlay->text = "untouched";
  receiveLevel(4);
  EXPECT_EQ(goblin.levelOverlay->text, "untouched");
}

TEST(EntityStateValueTest, EachStateTextHasItsValueAndAnyOtherTextIsOther) {
  const struct {
    const char* text;
    EntityState value;
  } cases[] = {
      {"IDLE", EntityState::IDLE},
      {"MOVING", EntityState::MOVING},
      {"CASTING", EntityState::CASTING},
      {"STUNNED", EntityState::STUNNED},
      {"DEAD", EntityState::DEAD},
      {"TRADING", EntityState::TRADING},
      {"CRAFTING", EntityState::CRAFTING},
      {"MOVING_AND_CASTING", EntityState::MOVING_AND_CASTING},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InternState(c.text), c.value) << c.text;
    EXPECT_EQ(StateText(c.value), c.text);
  }
  // These are near misses: a wrong case, a prefix of a longer state and a trailing space. Only a
  // whole, exact match counts.
  for (const char* other : {"FLYING", "", "idle", "MOVING_AND", "DEAD "})
    EXPECT_EQ(InternState(other), EntityState::Other) << other;
  // Other stands for many texts, so it cannot be turned back into one. The text has to be kept
  // beside the value.
  EXPECT_EQ(StateText(EntityState::Other), "");
}

TEST(EntityStateValueTest, EveryWriteAndEveryReceivedStateKeepsTheValueInStepWithTheText) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  auto receive = [&](const std::string& text) {
    Bytes delta;
    Append(delta, 0, 8);
    Append(delta, 0x1, 8);
    // The prefix is the text size plus one, as in the initial state.
    Append(delta, text.size() + 1, 2);
    delta.insert(delta.end(), text.begin(), text.end());
    engine::NetworkReader reader(delta);
    goblin.OnDeserialize(reader, false);
  };
  // The order of the cases matters, because each starts from the state the one before it left.
  // Writing Other leaves FLYING in place, and the 40,000 letters are refused, so DEAD from the
  // previous case remains in both text and value.
  const struct {
    const char* name;
    std::function<void()> write;
    const char* text;
    EntityState value;
  } cases[] = {
      {"a text", [&] { goblin._state = "STUNNED"; }, "STUNNED", EntityState::STUNNED},
      {"a text no machine knows", [&] { goblin._state = "FLYING"; }, "FLYING", EntityState::Other},
      {"Other keeps that text", [&] { goblin._state = EntityState::Other; }, "FLYING", EntityState::Other},
      {"a value", [&] { goblin._state = EntityState::DEAD; }, "DEAD", EntityState::DEAD},
      {"a text the wire cannot carry", [&] { goblin._state = std::string(40'000, 'X'); }, "DEAD", EntityState::DEAD},
      {"a received text", [&] { receive("MOVING_AND_CASTING"); }, "MOVING_AND_CASTING",
       EntityState::MOVING_AND_CASTING},
      {"a received unknown text", [&] { receive("SWIMMING"); }, "SWIMMING", EntityState::Other},
      {"a received known text again", [&] { receive("IDLE"); }, "IDLE", EntityState::IDLE},
  };
  for (const auto& c : cases) {
    c.write();
    EXPECT_EQ(goblin.state(), c.text) << c.name;
    EXPECT_EQ(goblin.stateId(), c.value) << c.name;
  }
}

TEST(EntityStateValueTest, AMachineThatKeepsAStateOfNoValueKeepsItsTextAndSendsNothing) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  goblin.Hide();  // stepped without observers
  goblin._state = "FLYING";
  // The write above marked the state bit itself. It is cleared so that only the three frames could
  // set it again.
  goblin.ClearAllDirtyBits();
  server.Step(3);
  EXPECT_EQ(goblin.state(), "FLYING");
  // Only the state bit is tested, since the frames may change other variables.
  EXPECT_EQ(goblin.syncVarDirtyBits() & 0x1u, 0u) << "nothing to send";
}

TEST(EntityStateValueTest, AnEntityUnspawnedFromTheServerIsNoLongerOnTheServerSide) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  ASSERT_FALSE(goblin.IsWorthUpdating()) << "unobserved on the server";
  // The goblin is still read after this call, so the checks below must come before any further
  // step of the world.
  server.world.Get<engine::NetworkServer>().Destroy(goblin.sceneObject());
  EXPECT_FALSE(goblin.isServer());
  EXPECT_TRUE(goblin.IsWorthUpdating()) << "off the server it keeps no observers to wait for";
}

TEST(EntityStateTest, AFreshEntityIsIdleAtLevelOneFacingDown) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  EXPECT_EQ(goblin.level.get(), 1);
  EXPECT_EQ(goblin.state(), "IDLE");
  EXPECT_EQ(goblin.health(), 1);
  EXPECT_EQ(goblin.healthPct.get(), 100);
  EXPECT_EQ(goblin.manaPct.get(), 100);
  EXPECT_EQ(goblin.currentSkill.get(), -1);
  EXPECT_EQ(goblin.lookDirection, engine::Vector2(0, -1));
  EXPECT_EQ(goblin.transform().localScale(), engine::Vector3::one());
  EXPECT_EQ(goblin.LastLevelUp, -5);
}

TEST(EntityStateTest, HealthAndManaAreClampedAndTheirPercentTruncated) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  goblin._stamina = {0, 0};
  goblin._healthMax = {120, 0};
  // With a maximum of 120, 150 is stored as 120, and 119 gives 99.17, cut to 99. One point of
  // health gives 0.83, cut to 0, so zero percent does not mean that no health is left.
  const struct {
    std::int32_t written, stored;
    std::uint8_t percent;
  } cases[] = {{150, 120, 100}, {59, 59, 49}, {-5, 0, 0}, {1, 1, 0}, {119, 119, 99}};
  for (const auto& c : cases) {
    goblin.health(c.written);
    EXPECT_EQ(goblin.health(), c.stored) << c.written;
    EXPECT_EQ(goblin.healthPct.get(), c.percent) << c.written;
  }
  goblin._manaMax = {40, 0};
  goblin.mana(30);
  EXPECT_EQ(goblin.manaPct.get(), 75);
  goblin.gold(-10);
  EXPECT_EQ(goblin.gold(), 0);
}

TEST(EntityStateTest, AMaximumOfZeroGivesZeroPercentInsteadOfDividingByZero) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  goblin._stamina = {0, 0};
  goblin._healthMax = {0, 0};
  goblin._manaMax = {0, 0};
  // With a maximum of zero the clamp leaves no room, so the 10 written here is stored as 0.
  goblin.health(10);
  goblin.mana(10);
  EXPECT_EQ(goblin.health(), 0);
  EXPECT_EQ(goblin.healthPct.get(), 0);
  EXPECT_EQ(goblin.manaPct.get(), 0);
  // An unguarded float division of 0 by 0 gives NaN, which equals nothing, so the exact comparison
  // would catch it.
  EXPECT_EQ(goblin.HealthPercent(), 0.0f);
  EXPECT_EQ(goblin.ManaPercent(), 0.0f);
}

TEST(EntityStateTest, TheScaleFollowsTheBuffsSizeAboveOneOnly) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  // Giant brings the size to 1.5. It applies to x and y, while z stays 1.
  goblin.AddOrRefreshBuff(Buff(0u, BuffDefinition("Giant"), 1, 0));
  goblin.Hide();  // a hidden entity runs its frame without observers
  engine::LifeSteps::Update(goblin);
  EXPECT_EQ(goblin.transform().localScale(), engine::Vector3(1.5f, 1.5f, 1));
  // A scale set by hand shows whether the next frame writes its own again although the buffs are
  // the same.
  goblin.transform().localScale({2, 2, 2});
  engine::LifeSteps::Update(goblin);
  EXPECT_EQ(goblin.transform().localScale(), engine::Vector3(2, 2, 2)) << "written only when the size changes";
  // Losing the buff changes the size from 1.5 back to 1, so the frame writes the scale and
  // replaces the one set by hand.
  goblin.RemoveBuff("Giant");
  engine::LifeSteps::Update(goblin);
  EXPECT_EQ(goblin.transform().localScale(), engine::Vector3::one());
}

TEST(EntityStateTest, TheServerDropsAForcedHiddenTargetAtItsNextFrame) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
  Monster& other = worlds.Spawn<Monster>(worlds.data.goblin());
  worlds.Step();
  goblin.target(&other);
  worlds.Step();
  // A visible target survives a frame, so the loss checked below comes from hiding it.
  EXPECT_EQ(goblin.target(), &other);
  other.Hide();
  worlds.Step();
  EXPECT_EQ(goblin.target(), nullptr);
  EXPECT_TRUE(other.IsHidden());
}

TEST(EntityStateTest, AServerWithoutObserversSkipsTheFrameButNotAHiddenOne) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  EXPECT_FALSE(goblin.IsWorthUpdating());
  // Hiding is what lets a server without clients run an entity's frame, and other tests here rely
  // on it.
  goblin.Hide();
  EXPECT_TRUE(goblin.IsWorthUpdating());
}

// The frame keeps copies of what it reads of the synchronised state; each kind
// of change must reach the next read, on the server and where a state is received.
TEST(EntityFrameCopyTest, EachChangeOfWhatTheFrameCopiesReachesTheNextRead) {
  const auto skill = [](const char* name, double castTimeEnd) {
    Skill made(&ScriptableSkill::Get(Extensions::GetStableHashCode(name)), 0);
    made.castTimeEnd = castTimeEnd;
    return made;
  };
  // Each case pairs a change with the read that must show it. A new copy kept by the frame needs a
  // case here, and its read must be added to the calls made before the change.
  const struct {
    const char* name;
    std::function<void(Monster&, Monster&)> change;
    std::function<bool(Monster&, Monster&)> seen;
  } cases[] = {
      {"a target", [](Monster& m, Monster& o) { m.target(&o); }, [](Monster& m, Monster& o) { return m.target() == &o; }},
      {"a cast", [](Monster& m, Monster&) { m.currentSkill = 0; },
       [](Monster& m, Monster&) { return m.currentSkillIndex() == 0; }},
      {"a skill's times", [&](Monster& m, Monster&) { m.skills.Set(0, skill("Strike", 7)); },
       [](Monster& m, Monster&) { return m.FrameSkill(0).castTimeEnd == 7; }},
      {"a skill put before", [&](Monster& m, Monster&) { m.skills.Insert(0, skill("Lonely", 0)); },
       [](Monster& m, Monster&) { return m.FrameSkill(0).name() == "Lonely"; }},
      {"a buff with an end", [](Monster& m, Monster&) { m.buffs.Add(Buff(0u, BuffDefinition("Haste"), 1, -5)); },
       [](Monster& m, Monster&) {
         // Haste was added with its time already over, so cleanup must drop it and leave Giant as
         // the only buff. Had the frame kept its earlier finding that nothing ends, both would
         // remain.
         m.CleanupBuffs();
         return m.buffs.size() == 1;
       }},
      {"a buff gone", [](Monster& m, Monster&) { m.buffs.RemoveAt(0); },
       [](Monster& m, Monster&) { return m.scaleSize() == 1; }},
  };
  // Each case gets its own world, so no kept copy or change carries over to the next.
  for (const auto& c : cases) {
    test::ServerOnlyWorld server;
    Monster& goblin = server.Make<Monster>();
    Monster& other = server.Make<Monster>();
    // The changes count on this setup: Strike is the skill at index 0, and Giant is the buff at
    // index 0.
    goblin.skills.Add(skill("Strike", 0));
    goblin.AddOrRefreshBuff(Buff(0u, BuffDefinition("Giant"), 1, 0));
    // Every copy taken before the change.
    goblin.target();
    // The results are dropped on purpose. The calls are made so that the frame already holds the
    // old values when the change arrives.
    goblin.currentSkillIndex();
    goblin.FrameSkill(0);
    goblin.CleanupBuffs();
    EXPECT_EQ(goblin.scaleSize(), 1.5f);
    c.change(goblin, other);
    EXPECT_TRUE(c.seen(goblin, other)) << c.name;
  }

  // The same is now checked on the receiving side, where the change comes in from the network and
  // not through a local setter.
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
  Monster& other = worlds.Spawn<Monster>(worlds.data.goblin());
  worlds.Step();
  Monster* copy = worlds.Copy<Monster>(0, goblin);
  ASSERT_NE(copy, nullptr);
  // These two reads also make the client keep the old values, so the update has something to
  // replace.
  EXPECT_EQ(copy->target(), nullptr);
  EXPECT_EQ(copy->scaleSize(), 1);
  goblin.target(&other);
  goblin.AddOrRefreshBuff(Buff(0u, BuffDefinition("Giant"), 1, 0));
  worlds.Step();
  // The client's target is its own copy of the other monster, not the server's object.
  EXPECT_EQ(copy->target(), worlds.Copy<Monster>(0, other)) << "a received target";
  EXPECT_EQ(copy->scaleSize(), 1.5f) << "a received buff";
}

TEST(EntityRestTest, AnIdleObservedMonsterRestsUntilAChangeOrItsBuffsEnd) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
  Monster& other = worlds.Spawn<Monster>(worlds.data.goblin(), {3, 0, 0});
  // Full health and mana leave recovery nothing to add, so it gives the monsters no reason to stay
  // awake.
  for (Monster* monster : {&goblin, &other}) {
    monster->_stamina = {0, 0};
    monster->_healthMax = {100, 0};
    monster->_manaMax = {100, 0};
    monster->health(100);
    monster->mana(100);
  }
  worlds.Step(3);
  EXPECT_TRUE(goblin.isAsleep());
  goblin.AddOrRefreshBuff(Buff(0u, BuffDefinition("Giant"), 1, 0));
  worlds.Step();
  EXPECT_EQ(goblin.transform().localScale(), engine::Vector3(1.5f, 1.5f, 1)) << "the change woke it";
  // Haste starts at the server's present time, so it ends while the test runs, unlike Giant, which
  // stays to the end.
  goblin.AddOrRefreshBuff(Buff(0u, BuffDefinition("Haste"), 1, worlds.serverWorld.time().unscaledTime));
  worlds.Step();
  EXPECT_TRUE(goblin.isAsleep()) << "nothing is due before the haste ends";
  // 2.5 seconds outlast the haste. The sleeping goblin has to wake by itself to remove it, as
  // nothing else changes meanwhile.
  worlds.StepSeconds(2.5);
  EXPECT_EQ(goblin.GetBuffIndexByName("Haste"), -1);
  // Only Giant is left on the client, so the removal was sent as well.
  EXPECT_EQ(worlds.Copy<Monster>(0, goblin)->buffs.size(), 1);

  goblin.target(&other);
  worlds.Step();
  EXPECT_EQ(goblin.lookDirection, engine::Vector2(1, 0));
  // Only the target moves and the goblin is not touched. If it rested while holding a target, it
  // would keep looking to the right.
  other.transform().position({0, 3, 0});
  worlds.Step();
  EXPECT_EQ(goblin.lookDirection, engine::Vector2(0, 1)) << "a target is faced in every frame";
}

TEST(EntityRestTest, APlayerNobodyOwnsNeverRests) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  Player& hero = worlds.Spawn<Player>(worlds.data.hero());
  // The player was spawned without a client behind it, and the test is about that case.
  ASSERT_EQ(hero.netIdentity().connectionToClient(), nullptr);
  worlds.Step(5);
  EXPECT_FALSE(hero.isAsleep()) << "its state machine waits on times of its own";
}

TEST(EntityRestTest, AMonsterWithAnAgentRestsWhileItStandsAndWakesToWalk) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  // The walkable area spans 0 to 20 in x and 0 to 10 in y, which holds the start, the destination
  // and the warp point used below.
  const auto ground = engine::Scene::Parse(nlohmann::json::parse(R"({"type": "Scene", "objects": [],
      "navigation": {"agentRadius": 0.25, "cellSize": 0.1, "walkable": [{"center": [10, 5], "size": [20, 10]}]}})"),
                                           "ground.json");
  worlds.serverWorld.LoadScene(*ground);
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin(), {2, 2, 0});
  goblin.agent = &goblin.sceneObject().AddComponent<NavMeshAgent2D>();
  // Mana is filled so that its recovery does not keep the goblin awake.
  goblin._manaMax = {100, 0};
  goblin.mana(100);
  worlds.Step(3);
  EXPECT_TRUE(goblin.isAsleep()) << "standing still";

  ASSERT_TRUE(goblin.agent->SetDestination({8, 2}));
  // No step lies between the order and this check: setting a destination wakes the goblin at once,
  // not at the next frame.
  EXPECT_FALSE(goblin.isAsleep());
  worlds.Step(3);
  EXPECT_FALSE(goblin.isAsleep()) << "walking";
  EXPECT_EQ(goblin.lookDirection, engine::Vector2(1, 0)) << "it faces the way it walks";
  // The limit of 100 frames keeps a walk that never arrives from hanging the test. The sleep check
  // after it would then fail instead.
  for (int frame = 0; frame < 100 && goblin.IsMoving(); ++frame) worlds.Step();
  worlds.Step(2);
  EXPECT_TRUE(goblin.isAsleep()) << "arrived";

  // A warp moves the goblin without a walk, and it must wake for that too.
  ASSERT_TRUE(goblin.agent->Warp({4, 6}));
  EXPECT_FALSE(goblin.isAsleep());
}

TEST(EntityStateTest, DeadMonstersHideNameAndLevelWhileDeadPlayersKeepTheirName) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
  Player& hero = worlds.AddPlayer(0);
  // Both start alive with a known maximum, so the overlays are first seen in their living state.
  for (Entity* entity : std::initializer_list<Entity*>{&goblin, &hero}) {
    entity->_healthMax = {100, 0};
    entity->health(100);
  }
  worlds.Step(2);
  Monster* goblinCopy = worlds.Copy<Monster>(0, goblin);
  Player* heroCopy = worlds.Copy<Player>(0, hero);
  ASSERT_TRUE(goblinCopy && heroCopy);
  EXPECT_TRUE(goblinCopy->nameOverlay->sceneObject().activeSelf());
  goblin.health(0);
  hero.health(0);
  worlds.Step(2);
  EXPECT_FALSE(goblinCopy->nameOverlay->sceneObject().activeSelf());
  EXPECT_FALSE(goblinCopy->levelOverlay->sceneObject().activeSelf());
  // The player and the monster differ only in the name. The level is hidden for both.
  EXPECT_TRUE(heroCopy->nameOverlay->sceneObject().activeSelf());
  EXPECT_FALSE(heroCopy->levelOverlay->sceneObject().activeSelf());
  // Health is raised before the state is written, so the goblin is not stunned at zero health.
  goblin.health(10);
  goblin._state = "STUNNED";
  worlds.Step(2);
  EXPECT_TRUE(goblinCopy->nameOverlay->sceneObject().activeSelf());
  EXPECT_TRUE(goblinCopy->stunnedOverlay->sceneObject().activeSelf());
}

TEST(EntityStateTest, AMonstersNameOverlayFollowsTheTwoSettings) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
  goblin.level = 12;
  worlds.Step(2);
  Monster* copy = worlds.Copy<Monster>(0, goblin);
  ASSERT_NE(copy, nullptr);
  // The object's name carries the suffix of a spawned copy, while the texts below show plain
  // Goblin, so the overlay has to strip it.
  ASSERT_EQ(copy->name(), "Goblin(Clone)");
  const struct {
    bool name, level;
    const char* shown;
  } cases[] = {{true, true, "Goblin Lv. 12"}, {false, true, "Lv. 12"}, {true, false, "Goblin"}, {false, false, ""}};
  for (const auto& c : cases) {
    // The settings are static and shared by the whole process, so each case sets both.
    UISettings::showMonsterName = c.name;
    UISettings::showMonsterLevel = c.level;
    copy->UpdateNameOverlay();
    EXPECT_EQ(copy->nameOverlay->text, c.shown);
  }
  // Puts the shared settings to false so that the last case does not reach into tests that run
  // later.
  UISettings::showMonsterName = UISettings::showMonsterLevel = false;
}

TEST(EntityStateTest, ALevelChangeReachesEveryObserverThroughItsHook) {
  // Without an argument there are two clients, and the loop below checks both.
  test::EntityWorlds worlds;
  worlds.ConnectAll();
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
  worlds.Step(2);
  // No level has changed yet, so this text cannot come from a change and must be written when the
  // client's copy starts.
  EXPECT_EQ(worlds.Copy<Monster>(0, goblin)->levelOverlay->text, "lvl 1") << "set at the client start";
  goblin.level = 7;
  worlds.Step();
  for (int client = 0; client < 2; ++client)
    EXPECT_EQ(worlds.Copy<Monster>(client, goblin)->levelOverlay->text, "lvl 7") << client;
}

TEST(EntityStateTest, APetGrowsWithItsLevel) {
  test::ServerOnlyWorld server;
  Pet& pet = server.Make<Pet>();
  pet.scaleReference = {2, 1};
  pet.level = 10;
  // The hook is called by hand, as no client receives the level in this world.
  pet.OnLevelChanged(1, 10);
  // Level 10 multiplies the reference scale by 1.1: 2 becomes 2.2 and 1 becomes 1.1, while z stays
  // 1.
  EXPECT_EQ(pet.transform().localScale(), engine::Vector3(2.0f * 1.1f, 1.1f, 1));
}

// A world where a body and zones touch through the physics layer's trigger steps.
class EntityZoneTest : public ::testing::Test {
 protected:
  // Builds a trigger box of 4 by 4 around the origin, which reaches 2 units to each side. The
  // marker component decides what kind of zone it is.
  template <class Marker>
  engine::BoxCollider2D& Zone(engine::World& world, const char* name) {
    engine::SceneObject& zone = world.CreateObject(name);
    zone.AddComponent<Marker>();
    auto& area = zone.AddComponent<engine::BoxCollider2D>();
    area.size({4, 4});
    area.isTrigger(true);
    return area;
  }
};

TEST_F(EntityZoneTest, EnteringAndLeavingZonesSetsAndClearsTheirFlagsWithAPopupForTheLocalPlayer) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  engine::World& client = worlds.clientWorld(0);
  auto& popup = client.CreateObject("Popup").AddComponent<UISoftPopup>();
  popup.messageText = client.CreateObject("Message", &popup.transform()).AddComponent<ui::Text>();
  // The hero starts at x 20, well outside the boxes, so the zones see a real entry later.
  Player& hero = worlds.AddPlayer(0, {20, 0, 0});
  worlds.Step(2);
  Player* copy = worlds.Copy<Player>(0, hero);
  ASSERT_NE(copy, nullptr);
  // Each world runs its own trigger steps, so zones are built on both sides. The safe zone exists
  // only on the client, which is why the server's safe flag is not checked.
  Zone<OpenPVPZone>(client, "Open");
  Zone<SafeZone>(client, "Safe");
  Zone<CTFZone>(client, "Arena");
  Zone<OpenPVPZone>(worlds.serverWorld, "Open");
  Zone<CTFZone>(worlds.serverWorld, "Arena");

  // Both bodies are moved by hand, so each side's triggers fire from its own world and the result
  // does not wait for the movement to be sent.
  auto moveTo = [&](engine::Vector3 position) {
    hero.transform().position(position);
    copy->transform().position(position);
    worlds.Step(2);
  };
  moveTo({0, 0, 0});
  // The three boxes overlap at the origin, so one move enters them all and the flags must hold
  // side by side.
  EXPECT_TRUE(copy->inOpenPvpZone && copy->inSafeZone && copy->inCTF);
  EXPECT_TRUE(copy->inPvpArea());
  EXPECT_EQ(popup.messageText->text, "Open PVP Area");
  EXPECT_EQ(popup.messageText->color, engine::Color::FromColor32({214, 68, 43, 255}));
  EXPECT_TRUE(hero.inOpenPvpZone && hero.inCTF);
  moveTo({20, 0, 0});
  EXPECT_FALSE(copy->inOpenPvpZone || copy->inSafeZone);
  EXPECT_TRUE(copy->inCTF) << "a client keeps the capture-the-flag flag";
  EXPECT_FALSE(hero.inCTF) << "the server clears it";
  EXPECT_FALSE(hero.inOpenPvpZone);
}

TEST(EntitySideTest, ServerAndClientOnlyOperationsWarnWithTheirRuntimeSignature) {
  // This world has neither server nor client, so operations of both kinds find their side inactive
  // and warn.
  engine::ManualClock clock;
  engine::World world("alone", clock);
  // Makes this world the current one until the end of the test.
  engine::World::Scope scope(world);
  test::EntityData data;
  engine::SceneObject& object = world.CreateObject("Goblin");
  Monster& goblin = object.AddComponent<Monster>();
  // The capture has to exist before the calls, or their warnings would be missed.
  engine::LogCapture log;
  goblin.Revive(0.5f);
  goblin.DealDamageAt(&goblin, 1, 0, 0, false, false);
  goblin.Recover();
  goblin.Dot();
  goblin.CancelCastSkill();
  goblin.OnDeath();
  goblin.Hide();
  // A refused call still has to return something, and here that is false.
  EXPECT_FALSE(goblin.HasAnimatorParameterNamed("MOVING"));
  goblin.ShowDamagePopup(5, DamageType::Normal);
  // The texts are compared to the letter. They use the runtime's type names, such as System.Single
  // for a float, with no space after the commas.
  for (const char* signature : {
           "System.Void Entity::Revive(System.Single)",
           "System.Void Entity::DealDamageAt(Entity,System.Int32,System.Single,System.Single,System.Boolean,"
           "System.Boolean)",
           "System.Void Entity::Recover()",
           "System.Void Entity::Dot()",
           "System.Void Entity::CancelCastSkill()",
           "System.Void Entity::OnDeath()",
           "System.Void Entity::Hide()",
       })
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             std::string("[Server] function '") + signature + "' called when server was not active"))
        << signature;
  for (const char* signature :
       {"System.Boolean Entity::HasAnimatorParameterNamed(System.String)",
        "System.Void Entity::ShowDamagePopup(System.Int32,DamageType)"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             std::string("[Client] function '") + signature + "' called when client was not active"))
        << signature;
}

TEST(EntityStateTest, AnAnimatorParameterIsFoundByNameOnAClient) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
  worlds.Step(2);
  Monster* copy = worlds.Copy<Monster>(0, goblin);
  ASSERT_NE(copy, nullptr);
  // The call answers false when no client is active, so the client's world is made current first.
  // Otherwise the check for DEAD would fail for the wrong reason.
  engine::World::Scope scope(worlds.clientWorld(0));
  EXPECT_TRUE(copy->HasAnimatorParameterNamed("DEAD"));
  EXPECT_FALSE(copy->HasAnimatorParameterNamed("CASTING"));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(EntityReviveTest, ReviveGivesTheShareOfHealthAndAPlayerItsClassMana) {
  test::ServerOnlyWorld server;
  // The shares are chosen to land on halves: 12.5 goes down to 12 and 37.5 goes up to 38, which
  // tells this rounding from plain rounding up or truncation.
  const struct {
    const char* className;
    float share;
    int health, mana;
  } cases[] = {{"Warrior", 0.5f, 50, 0}, {"Mage", 0.125f, 12, 80}, {"Rogue", 0.375f, 38, 80}};
  for (const auto& c : cases) {
    Player& player = server.Make<Player>();
    player._stamina = {0, 0};
    player._healthMax = {100, 0};
    player._manaMax = {80, 0};
    player.className = c.className;
    // Starting from 30 makes both outcomes visible: the warrior drops to 0, and the others rise to
    // the full 80.
    player.mana(30);
    player.Revive(c.share);
    EXPECT_EQ(player.health(), c.health) << c.className << " (halves go to the even neighbour)";
    EXPECT_EQ(player.mana(), c.mana) << c.className;
  }
  Monster& goblin = server.Make<Monster>();
  goblin._manaMax = {80, 0};
  goblin.mana(30);
  goblin.Revive(1);
  EXPECT_EQ(goblin.mana(), 30) << "other kinds keep their mana";
}

// Counts who comes near.
class Watchful : public Monster {
 public:
  std::vector<Entity*> aggro;
  // Calls are recorded without removing repeats, so the test looks at the first entry and not at
  // the count.
  void OnAggro(Entity* entity) override { aggro.push_back(entity); }
};

TEST(EntityAggroTest, TheAreaHandsWhoComesNearToItsOwnerButNeverItselfNorTheHidden) {
  test::ServerOnlyWorld server;
  Watchful& watcher = server.Make<Watchful>();
  // The watcher gets a body of its own so that something of its owner lies inside the area.
  watcher.sceneObject().AddComponent<engine::BoxCollider2D>();
  engine::SceneObject& area = server.world.CreateObject("Aggro", &watcher.transform());
  auto& trigger = area.AddComponent<engine::BoxCollider2D>();
  // The box reaches 3 units to each side, so the visitor is outside at x 10 and inside at x 2.
  trigger.size({6, 6});
  trigger.isTrigger(true);
  area.AddComponent<AggroArea>();
  Monster& visitor = server.Make<Monster>(1, {10, 0, 0});
  visitor.sceneObject().AddComponent<engine::BoxCollider2D>();
  server.Step();
  EXPECT_TRUE(watcher.aggro.empty()) << "its own body is inside its area";
  visitor.transform().position({2, 0, 0});
  server.Step();
  ASSERT_FALSE(watcher.aggro.empty());
  EXPECT_EQ(watcher.aggro.front(), &visitor);
  // The visitor stays where it is. The record is emptied so that only calls made after the flag is
  // set can appear in it.
  watcher.aggro.clear();
  visitor.m_AdminHide = true;
  server.Step();
  EXPECT_TRUE(watcher.aggro.empty()) << "an administrator hidden on purpose";
}

}  // namespace
}  // namespace kv
