/*
 * Follows skills, buffs and the per-second recovery of monsters and players through time that
 * moves only when a test steps it, 0.1 s a frame. Tests of rules use a world with a server alone;
 * those that also check what observers see use connected worlds and compare the copies on the
 * clients. Skills, buffs and items come by name from the test data, and the expected costs,
 * durations and amounts are the values set there. The casting tests call start and finish
 * themselves, and so also take over the caller's duty to set and clear currentSkill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "core/skills/BuffSkill.h"
#include "core/support/Extensions.h"
#include "core/items/Item.h"
#include "core/items/ScriptableItem.h"
#include "hud/UINewBuff.h"
#include "engine/presentation/Animator.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "tests/core/entity/EntityWorld.h"
#include "world/Monster.h"

namespace kv {
namespace {

// Get throws MissingDefinition for an unknown name, so a misspelt name ends the test instead of
// giving null. The test data has to be in place before the call.
const ScriptableSkill& SkillDefinition(const char* name) {
  return ScriptableSkill::Get(Extensions::GetStableHashCode(name));
}

// The cast to a reference throws if the named skill is not a buff.
const BuffSkill& BuffDefinition(const char* name) {
  return dynamic_cast<const BuffSkill&>(SkillDefinition(name));
}

Item ItemOf(const char* name) { return Item(ScriptableItem::Get(Extensions::GetStableHashCode(name))); }

// Counts whole texts, so "5" does not match "15" or "50".
int Count(const std::vector<std::string>& numbers, const std::string& number) {
  return static_cast<int>(std::count(numbers.begin(), numbers.end(), number));
}

// A goblin with room for mana and health, and the skills it knows.
Monster& Caster(Monster& goblin, std::initializer_list<const char*> skills) {
  // The maxima are set before health and mana are filled, so that 100 is a full bar in both. Tests
  // that need other values change them after this call.
  goblin._stamina = {0, 0};
  goblin._healthMax = {100, 0};
  goblin._manaMax = {100, 0};
  goblin.health(100);
  goblin.mana(100);
  for (const char* name : skills) {
    Skill skill(&SkillDefinition(name), 0);
    // The level is set before the skill is added, so the list gets the finished entry at once.
    skill.level = 1;
    goblin.skills.Add(skill);
  }
  return goblin;
}

TEST(EntityCastingTest, ACastTakesItsCastTimeHitsAndGoesOnCooldownOnEveryObserver) {
  test::EntityWorlds worlds;
  worlds.ConnectAll();
  Monster& caster = Caster(worlds.Spawn<Monster>(worlds.data.goblin()), {"Strike"});
  Monster& target = Caster(worlds.Spawn<Monster>(worlds.data.goblin(), {2, 0, 0}), {});
  caster.target(&target);
  // Lets the spawns reach the clients before a copy is asked for.
  worlds.Step(2);
  Monster* casterCopy = worlds.Copy<Monster>(0, caster);
  ASSERT_NE(casterCopy, nullptr);
  // Throws away sounds played so far, so that the count below is that of the cast alone.
  casterCopy->audioSource->DrainPlayed();

  const double start = worlds.serverWorld.time().unscaledTime;
  // StartCastSkill does not choose the skill; the index of the running cast is set beforehand.
  caster.currentSkill = 0;
  caster.StartCastSkill(caster.skills[0]);
  // Strike takes 1 s to cast.
  EXPECT_DOUBLE_EQ(caster.skills[0].castTimeEnd, start + 1);
  worlds.Step();
  EXPECT_EQ(casterCopy->audioSource->played().size(), 1u) << "the cast sound on the observers";
  EXPECT_EQ(casterCopy->skills[0].castTimeEnd, caster.skills[0].castTimeEnd);

  worlds.StepSeconds(1);
  const double end = worlds.serverWorld.time().unscaledTime;
  // The cast has to be over before it is finished; otherwise the values below would mean nothing.
  ASSERT_FALSE(caster.skills[0].IsCasting(end));
  caster.FinishCastSkill(caster.skills[0]);
  // A cast that went through leaves the index alone, so it is cleared here.
  caster.currentSkill = -1;
  EXPECT_LT(target.health(), 100);
  // Strike costs 10 of the 100 mana.
  EXPECT_EQ(caster.mana(), 90);
  // The cooldown of 3 s runs from the finish and not from the start of the cast.
  EXPECT_DOUBLE_EQ(caster.skills[0].cooldownEnd, end + 3);
  EXPECT_FALSE(caster.CastCheckSelf(caster.skills[0], true)) << "on cooldown";
  worlds.Step();
  // Both clients must agree with the server on the health of the target and on the cooldown of the
  // caster.
  for (int client = 0; client < 2; ++client) {
    EXPECT_EQ(worlds.Copy<Monster>(client, target)->health(), target.health()) << client;
    EXPECT_EQ(worlds.Copy<Monster>(client, caster)->skills[0].cooldownEnd, caster.skills[0].cooldownEnd) << client;
  }
  worlds.StepSeconds(3);
  EXPECT_TRUE(caster.CastCheckSelf(caster.skills[0], true));
}

TEST(EntityCastingTest, EachCheckRefusesACast) {
  test::ServerOnlyWorld server;
  Monster& caster = Caster(server.Make<Monster>(), {"Strike", "Bow"});
  Monster& target = Caster(server.Make<Monster>(), {});
  caster.target(&target);
  // Copies taken before anything happens; the cooldown in strike is later compared with the one in
  // the list.
  const Skill strike = caster.skills[0];
  const Skill bow = caster.skills[1];
  EXPECT_TRUE(caster.CastCheckSelf(strike, true));
  EXPECT_TRUE(caster.CastCheckTarget(strike));

  caster.mana(10);
  EXPECT_TRUE(caster.CastCheckSelf(strike, false)) << "exactly the mana costs";
  caster.mana(9);
  EXPECT_FALSE(caster.CastCheckSelf(strike, false)) << "not enough mana";
  // Filled up again, so that the next refusal can come only from the missing weapon.
  caster.mana(100);

  EXPECT_FALSE(caster.CastCheckSelf(bow, false)) << "no weapon of the category";
  // Two empty slots are added first, because Set needs an entry at index 1 to replace.
  for (int slot = 0; slot < 2; ++slot) caster.equipment.Add({});
  caster.equipment.Set(1, ItemSlot(ItemOf("Longbow"), 1));
  EXPECT_EQ(caster.GetEquippedWeaponCategory(), "BowLong");
  EXPECT_TRUE(caster.CastCheckSelf(bow, false)) << "the weapon's category begins with it";

  target.health(0);
  EXPECT_FALSE(caster.CastCheckTarget(strike)) << "a dead target";
  caster.currentSkill = 0;
  // Finishing checks the target again, so a target that died during the cast ends it without a
  // hit.
  caster.FinishCastSkill(strike);
  EXPECT_EQ(caster.currentSkill.get(), -1) << "the refused cast ends";
  EXPECT_EQ(caster.skills[0].cooldownEnd, strike.cooldownEnd) << "without a cooldown";
  EXPECT_EQ(caster.mana(), 100) << "and spends nothing";

  caster.health(0);
  EXPECT_FALSE(caster.CastCheckSelf(strike, false)) << "a dead caster";
}

// Having nobody to hit differs from being refused: the skill goes on cooldown, but the mana stays,
// and currentSkill is left for the caller to clear.
TEST(EntityCastingTest, ACastWhoseEffectFindsNoTargetStillCoolsDownButSpendsNothing) {
  test::ServerOnlyWorld server;
  Monster& caster = Caster(server.Make<Monster>(), {"Lonely"});
  caster.currentSkill = 0;
  // Finished without a start, as only the end of the cast matters here.
  caster.FinishCastSkill(caster.skills[0]);
  EXPECT_EQ(caster.currentSkill.get(), 0) << "the caller clears it";
  EXPECT_GT(caster.skills[0].cooldownEnd, caster.skills[0].castTimeEnd - 1);
  EXPECT_EQ(caster.mana(), 100);
}

TEST(EntityCastingTest, AWarriorsSkillGivesRageBackAndAMagesDoesNot) {
  test::ServerOnlyWorld server;
  for (const char* className : {"Warrior", "Mage"}) {
    Player& player = server.Make<Player>();
    player._manaMax = {100, 0};
    // 20 of 100 leaves room for the gain, so the Warrior's 25 is not cut off by the maximum. The
    // Mage stays at 20 with the same skill.
    player.mana(20);
    player.className = className;
    player.skills.Add(Skill(&SkillDefinition("Rage"), 0));
    Monster& target = Caster(server.Make<Monster>(), {});
    player.target(&target);
    player.currentSkill = 0;
    player.FinishCastSkill(player.skills[0]);
    EXPECT_EQ(player.mana(), std::string(className) == "Warrior" ? 25 : 20) << className;
  }
}

TEST(EntityCastingTest, CancellingACastEndsItInThePastAndLeavesTheCooldown) {
  test::ServerOnlyWorld server;
  // Moves the clock to 2 s, so that "now - 1" is a time of its own and cannot be confused with the
  // initial 0.
  server.Step(20);
  Monster& caster = Caster(server.Make<Monster>(), {"Strike"});
  caster.CancelCastSkill();
  EXPECT_EQ(caster.skills[0].castTimeEnd, 0) << "no cast: nothing";
  Skill skill = caster.skills[0];
  // 77 is only a marker that can be recognised after the cancel. The entry is changed in a copy
  // and put back with Set.
  skill.cooldownEnd = 77;
  caster.skills.Set(0, skill);
  caster.currentSkill = 0;
  caster.StartCastSkill(caster.skills[0]);
  caster.CancelCastSkill();
  const double now = server.world.time().unscaledTime;
  // No step lies between start and cancel, so now is the time of both. An end 1 s in the past
  // means that the skill no longer counts as casting, even in the same frame.
  EXPECT_DOUBLE_EQ(caster.skills[0].castTimeEnd, now - 1);
  EXPECT_EQ(caster.skills[0].cooldownEnd, 77);
  EXPECT_EQ(caster.currentSkill.get(), -1);
}

// The world is put together by hand, without a server or a connection, because the sound and the
// animation belong to the client's side. OnCastStarted is called directly on the definition.
TEST(EntityCastingTest, ACastStartPlaysItsSoundAndItsAnimationFollowsTheCasterUntilItDies) {
  engine::ManualClock clock;
  engine::World world("client", clock);
  engine::World::Scope scope(world);
  test::EntityData data;
  engine::SceneObject& object = world.CreateObject("Goblin");
  auto& audio = object.AddComponent<engine::AudioSource>();
  Monster& caster = object.AddComponent<Monster>();
  caster.audioSource = &audio;
  caster._stamina = {0, 0};
  // The caster must be alive, as the animation goes away with its death.
  caster.health(1);
  const ScriptableSkill& flash = SkillDefinition("Flash");
  flash.OnCastStarted(caster);
  EXPECT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(world.FindObject("CastFlash(Clone)"), nullptr) << "no anchor, no animation";

  // The anchor is a child of the caster, so it moves along when the caster does.
  caster.anchorSkillAnim = &world.CreateObject("Anchor", &caster.transform()).transform();
  flash.OnCastStarted(caster);
  engine::SceneObject* effect = world.FindObject("CastFlash(Clone)");
  ASSERT_NE(effect, nullptr);
  // The test data gives the animation the same image as the Haste buff, which makes it easy to
  // recognise here.
  EXPECT_EQ(effect->GetComponent<engine::SpriteRenderer>()->sprite, BuffDefinition("Haste").image);
  caster.transform().position({3, 4, 0});
  caster.lookDirection = {1, 0};
  clock.Advance(0.1);
  world.Step();
  // One step after the caster moved and turned, the animation has taken over both its place and
  // its direction.
  EXPECT_EQ(effect->transform().position(), engine::Vector3(3, 4, 0));
  EXPECT_EQ(effect->GetComponent<engine::Animator>()->GetFloat("LookX"), 1);
  caster.health(0);
  clock.Advance(0.1);
  world.Step();
  EXPECT_EQ(world.FindObject("CastFlash(Clone)"), nullptr);
}

// The match is by name alone. Haste of level 3 at index 1 gives way to Haste of level 1 from
// another giver, and Poison keeps index 0.
TEST(EntityBuffTest, ABuffOfTheSameNameReplacesTheOldOneWholeAtItsPlace) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  goblin.AddOrRefreshBuff(Buff(0u, BuffDefinition("Poison"), 1, 0));
  goblin.AddOrRefreshBuff(Buff(0u, BuffDefinition("Haste"), 3, 0));
  goblin.AddOrRefreshBuff(Buff(7u, BuffDefinition("Haste"), 1, 0));
  ASSERT_EQ(goblin.buffs.size(), 2);
  EXPECT_EQ(goblin.buffs[1].level, 1) << "even a weaker one";
  EXPECT_EQ(goblin.buffs[1].giverEntity, 7u);
  EXPECT_EQ(goblin.GetBuffIndexByName("Haste"), 1);
  EXPECT_EQ(goblin.GetBuffIndexByName("Regen"), -1);
}

// The last argument of a buff is the time it was given, and its end is counted from there: Haste
// lasts 2 s, and Stone, given at -1, ends at 4. The two ended buffs stand next to each other, so a
// cleanup that skips an entry after removing one would leave Stone behind.
TEST(EntityBuffTest, OneCleanupRemovesEveryEndedBuffAndKeepsPermanentOnes) {
  test::ServerOnlyWorld server;
  server.Step(50);  // now 5 s
  Monster& goblin = server.Make<Monster>();
  goblin.buffs.Add(Buff(0u, BuffDefinition("Haste"), 1, 0));      // ended at 2
  goblin.buffs.Add(Buff(0u, BuffDefinition("Stone"), 1, -1));     // ended at 4
  goblin.buffs.Add(Buff(0u, BuffDefinition("Giant"), 1, 0));      // permanent
  goblin.buffs.Add(Buff(0u, BuffDefinition("Poison"), 1, 0));     // until 10
  goblin.CleanupBuffs();
  ASSERT_EQ(goblin.buffs.size(), 2);
  EXPECT_EQ(goblin.buffs[0].name(), "Giant");
  EXPECT_EQ(goblin.buffs[1].name(), "Poison");
  // The later buffs move up, so Poison is now at index 0.
  goblin.RemoveBuff("Giant");
  EXPECT_EQ(goblin.buffs[0].name(), "Poison");
}

TEST(EntityBuffTest, ABuffReachesTheObserversWithItsImageAndExpiresOnTime) {
  test::EntityWorlds worlds;
  worlds.ConnectAll();
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
  worlds.Step(2);
  const double now = worlds.serverWorld.time().unscaledTime;
  // The goblin is its own giver, and the observers get that as its net id.
  goblin.AddOrRefreshBuff(Buff(&goblin, BuffDefinition("Haste"), 1, now));
  worlds.Step();
  for (int client = 0; client < 2; ++client) {
    Monster* copy = worlds.Copy<Monster>(client, goblin);
    ASSERT_EQ(copy->buffs.size(), 1) << client;
    EXPECT_EQ(copy->buffs[0].giverEntity, goblin.netId());
    const auto* indicator = copy->GetComponentInChildren<UINewBuff>();
    // Stops here on an empty indicator, since the next line reads its first slot.
    ASSERT_EQ(indicator->slots().size(), 1u) << client;
    EXPECT_EQ(indicator->slots()[0], BuffDefinition("Haste").image);
  }
  EXPECT_FLOAT_EQ(goblin.speed(), 4) << "3 and the buff's 1";
  // Haste lasts 2 s: after 1.5 s it must still be there, and after one more second it must be gone
  // on the server and on both copies.
  worlds.StepSeconds(1.5);
  EXPECT_EQ(goblin.buffs.size(), 1);
  worlds.StepSeconds(1);
  EXPECT_EQ(goblin.buffs.size(), 0) << "gone 2 s after it was given";
  for (int client = 0; client < 2; ++client) EXPECT_EQ(worlds.Copy<Monster>(client, goblin)->buffs.size(), 0);
}

// The frame cleans the buffs of observed entities; nobody observes these.
TEST(EntityBuffTest, EndedBuffsStopActingOnAnEntityNobodyObserves) {
  test::ServerOnlyWorld server;
  Monster& victim = Caster(server.Make<Monster>(), {});
  Monster& poisoner = Caster(server.Make<Monster>(1, {2, 0, 0}), {});
  Monster& fleeing = Caster(server.Make<Monster>(1, {2, 0, 0}), {});
  victim._healthMax = {1000, 0};
  victim.health(500);
  // The whole test rests on nobody watching, so this is checked first.
  ASSERT_TRUE(victim.netIdentity().observers().empty());
  const double now = server.world.time().unscaledTime;
  victim.AddOrRefreshBuff(Buff(&poisoner, BuffDefinition("Poison"), 1, now));
  victim.AddOrRefreshBuff(Buff(0u, BuffDefinition("Haste"), 1, now));
  victim.AddOrRefreshBuff(Buff(0u, BuffDefinition("Giant"), 1, now));
  EXPECT_FLOAT_EQ(victim.speed(), 4);

  // 21 frames are 2.1 s, just past the end of Haste; the 80 frames further down bring it to 10.1
  // s, just past the end of Poison.
  server.Step(21);
  EXPECT_FLOAT_EQ(victim.speed(), 3) << "the haste ended at 2 s";
  EXPECT_EQ(victim.GetBuffIndexByName("Haste"), -1);
  server.Step(80);
  ASSERT_EQ(victim.buffs.size(), 1) << "the poison ended at 10 s";
  EXPECT_EQ(victim.buffs[0].name(), "Giant") << "a permanent buff stays";
  const int poisoned = victim.health();
  // Shows that the poison did act while it lasted; without this, the equal values below would also
  // hold for a buff that never worked.
  EXPECT_LT(poisoned, 500);
  server.Step(200);
  // Monsters do not recover health by themselves, so an unchanged value means that no damage came.
  EXPECT_EQ(victim.health(), poisoned) << "no damage after the poison's end";

  // A poison whose giver went too far ends at the next tick.
  victim.AddOrRefreshBuff(Buff(&fleeing, BuffDefinition("Poison"), 1, server.world.time().unscaledTime));
  fleeing.transform().position({9, 0, 0});
  // 12 frames are 1.2 s, enough for one tick whatever its place in the second. At 9 units the
  // giver is beyond the reach of 8, and that tick ends the poison without hurting.
  server.Step(12);
  EXPECT_EQ(victim.GetBuffIndexByName("Poison"), -1);
  EXPECT_EQ(victim.health(), poisoned);
}

// Poison, Haste and Regen go and Keepsake stays, although it stood between them. Death also lets
// go of the target.
TEST(EntityBuffTest, DeathKeepsOnlyTheBuffsThatSurviveIt) {
  test::ServerOnlyWorld server;
  Monster& goblin = server.Make<Monster>();
  for (const char* name : {"Poison", "Keepsake", "Haste", "Regen"}) goblin.AddOrRefreshBuff(Buff(0u, BuffDefinition(name), 1, 0));
  Monster& other = server.Make<Monster>();
  goblin.target(&other);
  goblin.OnDeath();
  ASSERT_EQ(goblin.buffs.size(), 1);
  EXPECT_EQ(goblin.buffs[0].name(), "Keepsake");
  EXPECT_EQ(goblin.target(), nullptr);
}

// Recovery and damage over time run every second from 1 s after the server starts the entity.
class EntityTickTest : public ::testing::Test {
 protected:
  // Makes a player of whichever class is passed in. Health 50 of 150 and mana 100 of 1000 leave
  // room both ways, so no limit hides a gain or a loss.
  Player& Mage(const char* className) {
    Player& player = server.Make<Player>();
    player.className = className;
    player._stamina = {0, 0};
    player._healthMax = {150, 0};
    player._manaMax = {1000, 0};
    player.health(50);
    player.mana(100);
    return player;
  }
  test::ServerOnlyWorld server;
};

TEST_F(EntityTickTest, RecoveryGivesTheClassesTheirManaAndPlayersTheirHealth) {
  // The sums show the parts: the starting value, the share of the class or of rest, and the 1 that
  // everybody gets. Out of combat a Mage gains 4 more mana and a Warrior loses 4, while health
  // gets 10 more whatever the class.
  const struct {
    const char* className;
    bool inCombat;
    int mana, health;
  } cases[] = {
      {"Mage", true, 100 + 1 + 2, 50 + 1},         {"Mage", false, 100 + 1 + 4, 50 + 10 + 1},
      {"Warrior", true, 100 + 1, 50 + 1},          {"Warrior", false, 100 + 1 - 4, 50 + 10 + 1},
      {"Rogue", false, 100 + 1, 50 + 10 + 1},
  };
  // 20 s on the clock puts a fighter who never fought well outside the combat window, which is
  // counted from 0.
  server.Step(200);
  for (const auto& c : cases) {
    Player& player = Mage(c.className);
    if (c.inCombat) player.lastCombatTime = server.world.time().unscaledTime;
    // Called directly and without a step, so no scheduled tick adds to the result.
    player.Recover();
    EXPECT_EQ(player.mana(), c.mana) << c.className << c.inCombat;
    EXPECT_EQ(player.health(), c.health) << c.className << c.inCombat;
  }
  Monster& goblin = server.Make<Monster>();
  goblin._manaMax = {100, 0};
  goblin.mana(10);
  goblin.health(1);
  goblin.Recover();
  EXPECT_EQ(goblin.mana(), 11) << "every kind regenerates mana";
  EXPECT_EQ(goblin.health(), 1) << "only players health";
  goblin.health(0);
  goblin.Recover();
  EXPECT_EQ(goblin.mana(), 11) << "the dead regenerate nothing";
}

TEST_F(EntityTickTest, TheTicksComeEverySecondFromOneSecondAfterTheStart) {
  server.Step(110);  // out of the combat window, which opens at 0
  Player& mage = Mage("Rogue");
  // 0.9 s after the start nothing has happened; two frames later the first tick has come. Each
  // tick gives a resting Rogue 10 + 1, so 50 becomes 61 and then 72.
  server.Step(9);
  EXPECT_EQ(mage.health(), 50);
  server.Step(2);
  EXPECT_EQ(mage.health(), 61);
  server.Step(10);
  EXPECT_EQ(mage.health(), 72);
}

TEST_F(EntityTickTest, ManyStartedTogetherTickOnceASecondSpreadOverTheSecond) {
  std::vector<Monster*> goblins;
  // 1280 goblins, five runs of 256, all started in the same frame.
  for (int i = 0; i < 256 * 5; ++i) {
    Monster& goblin = server.Make<Monster>();
    goblin._manaMax = {1000, 0};
    goblin.health(100);
    // From 0 each tick adds exactly 1, so the mana is also the number of ticks so far. The loop
    // below notes a frame whenever the mana no longer equals the number of frames already noted.
    goblin.mana(0);
    goblins.push_back(&goblin);
  }
  // The frames in which each regenerated, over four seconds of 0.1 s frames.
  std::vector<std::vector<int>> ticks(goblins.size());
  for (int frame = 1; frame <= 40; ++frame) {
    server.Step();
    for (std::size_t i = 0; i < goblins.size(); ++i)
      if (goblins[i]->mana() != static_cast<int>(ticks[i].size())) ticks[i].push_back(frame);
  }
  std::map<int, int> firstTicks;  // by frame
  for (const std::vector<int>& frames : ticks) {
    // The first tick comes by frame 21 and the next about ten frames later, so 40 frames hold at
    // least two. The line below needs the list not to be empty.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_GE(frames.front(), 10) << "none before 1 s";
    // Frame 21 instead of 20 allows one frame of rounding in the summed time.
    EXPECT_LE(frames.front(), 21) << "none later than 2 s";
    ++firstTicks[frames.front()];
    for (std::size_t t = 1; t < frames.size(); ++t) EXPECT_NEAR(frames[t] - frames[t - 1], 10, 1) << "once a second";
  }
  int most = 0;
  for (const auto& [frame, count] : firstTicks) most = std::max(most, count);
  // The largest group that may share a first frame is 512, which is two runs of 256.
  EXPECT_LE(most, 512) << "256 on time, the rest spread over the second in runs of 256";
  // The limit above could be met with three groups; this asks for at least five different frames.
  EXPECT_GE(firstTicks.size(), 5u);
}

TEST(EntityDotTest, PoisonHurtsEverySecondUntilItsGiverIsTooFarAndRegenerationHeals) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  Monster& victim = Caster(worlds.Spawn<Monster>(worlds.data.goblin()), {});
  // Exactly 8 units from the victim, the farthest at which the poison still works.
  Monster& poisoner = Caster(worlds.Spawn<Monster>(worlds.data.goblin(), {8, 0, 0}), {});
  Monster& healer = Caster(worlds.Spawn<Monster>(worlds.data.goblin(), {-1, 0, 0}), {});
  // Keeps the giver's strength out of the damage, so the number shown is the plain 5 of the buff.
  poisoner._strenght = {0, 0};
  victim._healthMax = {1000, 0};
  victim.health(500);
  worlds.Step(5);
  const double now = worlds.serverWorld.time().unscaledTime;
  victim.AddOrRefreshBuff(Buff(&poisoner, BuffDefinition("Poison"), 1, now));
  worlds.StepSeconds(3);
  EXPECT_LT(victim.health(), 500) << "8 units away still hurts";
  EXPECT_EQ(Count(worlds.Numbers(0), "5"), 3) << "the per-second value, shown once a second";
  poisoner.transform().position({9, 0, 0});
  worlds.StepSeconds(1.2);
  EXPECT_EQ(victim.GetBuffIndexByName("Poison"), -1) << "ended at the first tick beyond 8 units";

  // Read after the poison has ended, so the difference below is the healing alone: two ticks of
  // 10.
  const int before = victim.health();
  victim.AddOrRefreshBuff(Buff(&healer, BuffDefinition("Regen"), 1, worlds.serverWorld.time().unscaledTime));
  worlds.StepSeconds(2);
  EXPECT_EQ(victim.health(), before + 20);
  EXPECT_EQ(Count(worlds.Numbers(0), "10"), 2) << "a heal number each second";
}

TEST(EntityDotTest, PercentageRegenerationShowsItsHealNumbersFromTheServerOnly) {
  test::EntityWorlds worlds(1);
  worlds.ConnectAll();
  Player& hero = worlds.AddPlayer(0);
  hero._stamina = {0, 0};
  hero._healthMax = {200, 0};
  // 10 of 200 leaves room for both heals of 20.
  hero.health(10);
  worlds.Step(2);
  hero.AddOrRefreshBuff(Buff(0u, BuffDefinition("Renewal"), 1, worlds.serverWorld.time().unscaledTime));
  worlds.StepSeconds(2);
  EXPECT_EQ(Count(worlds.Numbers(0), "20"), 2) << "10 % of 200 each second";
  Player* copy = worlds.Copy<Player>(0, hero);
  // Makes the client's world current, so that the rate is read as a client would read it.
  engine::World::Scope scope(worlds.clientWorld(0));
  engine::LogCapture log;
  // The maximum of 200 was set only on the server's player; the copy still has the 110 of its
  // template. 10 % of that is 11, and the basic 1 is added.
  EXPECT_EQ(copy->healthRecoveryRate(), 1 + 11) << "10 % of the template's 110 on the client";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error)) << "a client reading the rate sends nothing";
}

}  // namespace
}  // namespace kv
