/*
 * Checks that an entity's derived numbers (maximum health and mana, speed, mana recovery, damage)
 * are built correctly from level tables, stamina, passives and buffs, and that none goes stale.
 * The tests of kept values share one pattern: make a fresh entity, read the value once so that
 * there is something to keep, change one source, then read again. Most run on a server alone; the
 * maxima are also compared with a client's copy after each network step. Skills and buffs are
 * looked up by name among the definitions that the world fixture writes, so a world is built
 * before any lookup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "core/skills/BuffSkill.h"
#include "core/support/Extensions.h"
#include "tests/core/entity/EntityWorld.h"
#include "world/Monster.h"

namespace kv {
namespace {

// The name is hashed because definitions are keyed by hash. The result is a reference to the
// shared definition, so a Skill can be built on its address.
const ScriptableSkill& SkillDefinition(const char* name) {
  return ScriptableSkill::Get(Extensions::GetStableHashCode(name));
}
// The cast is to a reference, so a name that belongs to another kind of skill throws std::bad_cast
// instead of giving a null.
const BuffSkill& BuffDefinition(const char* name) { return dynamic_cast<const BuffSkill&>(SkillDefinition(name)); }

TEST(EntityStatsTest, TheTablesAtTheLevelWithPassiveAndBuffBonuses) {
  test::ServerOnlyWorld server;
  Player& player = server.Make<Player>(3);
  player._healthMax = {100, 10};  // 120 at level 3
  // Each point of stamina is worth ten health: 2 points give 20, and 120 + 20 = 140.
  player._stamina = {2, 0};       // +20
  EXPECT_EQ(player.healthMax(), 140);
  player.skills.Add(Skill(&SkillDefinition("Toughness"), 0));
  EXPECT_EQ(player.healthMax(), 140) << "an unlearned passive gives nothing";
  // A skill is changed by copying the entry, editing the copy and putting it back with Set, so the
  // list itself takes part in the change. At level 1 Toughness adds its 50: 140 + 50 = 190.
  Skill learned = player.skills[0];
  learned.level = 1;
  player.skills.Set(0, learned);
  EXPECT_EQ(player.healthMax(), 190);
  EXPECT_FLOAT_EQ(player.speed(), 3);
  player.AddOrRefreshBuff(Buff(0u, BuffDefinition("Haste"), 1, 0));
  EXPECT_FLOAT_EQ(player.speed(), 4);
  player.AddOrRefreshBuff(Buff(0u, BuffDefinition("Stone"), 1, 0));
  EXPECT_TRUE(player.isFreeze());
  // Haste is still on the player, as the clock has not moved since it was added; a freeze
  // overrides the sum instead of subtracting from it.
  EXPECT_EQ(player.speed(), 0) << "frozen";
  // 2 / 4 is 0 before the level is applied, so level 3 gives 0 where fractions would give 1.5.
  EXPECT_EQ(player.averageStatpoint(), 0) << "level * ((1 * 2) / 4) in whole numbers";
}

// The speed is given to the walker in every frame and kept between changes: a
// change of anything it comes from, made after it was read, is seen at once.
TEST(EntityStatsTest, TheSpeedFollowsEachChangeMadeAfterItWasRead) {
  // Each case starts from 3 + 1 (table at level 1 plus Haste) = 4. The level up to 3 adds two
  // steps of 0.5, giving 5.
  const struct {
    const char* name;
    void (*change)(Player&);
    float speed;
  } cases[] = {
      {"a level up", [](Player& p) { p.level = 3; }, 3 + 2 * 0.5f + 1},
      {"its table edited", [](Player& p) { p._speed.baseValue = 5; }, 5 + 1},
      {"a freeze", [](Player& p) { p.AddOrRefreshBuff(Buff(0u, BuffDefinition("Stone"), 1, 0)); }, 0},
      {"its bonus gone", [](Player& p) { p.RemoveBuff("Haste"); }, 3},
  };
  test::ServerOnlyWorld server;
  for (const auto& c : cases) {
    Player& player = server.Make<Player>();
    player._speed = {3, 0.5f};
    player.AddOrRefreshBuff(Buff(0u, BuffDefinition("Haste"), 1, 0));
    // This read is part of the test: it makes the player keep a speed, which the change below must
    // then drop.
    ASSERT_FLOAT_EQ(player.speed(), 4) << c.name;
    c.change(player);
    EXPECT_FLOAT_EQ(player.speed(), c.speed) << c.name;
  }
}

// The maxima are read by every health and mana check of a cast or a hit and kept
// between changes: a change of anything they come from, made after they were
// read, is seen at once, on the server and in a client's copy.
TEST(EntityStatsTest, TheMaximaFollowEachChangeMadeAfterTheyWereRead) {
  const auto moreData = [](const test::TempResources& resources) {
    resources.Write("Buffs/Vigour", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": -1},
        "healthMaxBonus": {"baseValue": 30, "bonusPerLevel": 10}, "manaMaxBonus": {"baseValue": 20}})");
    resources.Write("Buffs/Bulk", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": -1},
        "healthMaxPctBonus": {"baseValue": 50}})");
    resources.Write("Skills/Wisdom", R"({"type": "PassiveSkill", "healthMaxBonus": {"baseValue": 10, "bonusPerLevel": 5},
        "manaMaxBonus": {"baseValue": 40, "bonusPerLevel": 20}})");
  };
  // Expects Wisdom to be the first skill, which holds because prepare adds it to an entity that
  // has none.
  const auto learn = [](Monster& m, int level) {
    Skill wisdom = m.skills[0];
    wisdom.level = level;
    m.skills.Set(0, wisdom);
  };
  // Each case starts at health 100 + 2 * 10 + 30 = 150 and mana 50 + 20 = 70. At level 3 the
  // stamina table also grows, to 4 points, hence the 40. Bulk's 50 % is taken of the whole sum,
  // flat bonuses included: 150 * 1.5 = 225. Wisdom at level 2 gives 10 + 5 health and 40 + 20
  // mana.
  const struct {
    const char* name;
    std::function<void(Monster&)> change;
    std::int32_t healthMax, manaMax;
  } cases[] = {
      {"a level up", [](Monster& m) { m.level = 3; }, 120 + 40 + 30, 60 + 20},
      {"the health table edited", [](Monster& m) { m._healthMax.baseValue = 200; }, 200 + 20 + 30, 70},
      {"the stamina table edited", [](Monster& m) { m._stamina = {5, 0}; }, 100 + 50 + 30, 70},
      {"the mana table edited", [](Monster& m) { m._manaMax.baseValue = 10; }, 150, 10 + 20},
      // The same buff or skill at another level, where its times alone would keep them.
      {"the buff at level 2", [](Monster& m) { m.AddOrRefreshBuff(Buff(0u, BuffDefinition("Vigour"), 2, 0)); }, 160,
       70},
      {"the buff gone", [](Monster& m) { m.RemoveBuff("Vigour"); }, 120, 50},
      {"a buff gained", [](Monster& m) { m.AddOrRefreshBuff(Buff(0u, BuffDefinition("Bulk"), 1, 0)); }, 225, 70},
      {"the passive at level 2", [&](Monster& m) { learn(m, 2); }, 165, 130},
      {"a passive learned", [&](Monster& m) { learn(m, 1); }, 160, 110},
  };
  // Wisdom is added at level 0, so it counts for nothing until a case learns it, while Vigour
  // counts from the start.
  const auto prepare = [](Monster& m) {
    m._healthMax = {100, 10};
    m._stamina = {2, 1};
    m._manaMax = {50, 5};
    // Far above any maximum used here, so health() comes out as the maximum itself and shows
    // whether that limit is current.
    m._health = 1'000'000;  // not read through the maxima
    m.skills.Add(Skill(&SkillDefinition("Wisdom"), 0));
    m.AddOrRefreshBuff(Buff(0u, BuffDefinition("Vigour"), 1, 0));
  };
  {
    // The inner block ends this world, with its resources folder and its scope, before the
    // networked worlds below set up their own.
    test::ServerOnlyWorld server(moreData);
    for (const auto& c : cases) {
      Monster& monster = server.Make<Monster>();
      prepare(monster);
      // These reads fill the kept values before the change; without them a stale value could not
      // show.
      ASSERT_EQ(monster.healthMax(), 150) << c.name;
      ASSERT_EQ(monster.manaMax(), 70) << c.name;
      c.change(monster);
      EXPECT_EQ(monster.healthMax(), c.healthMax) << c.name;
      EXPECT_EQ(monster.health(), c.healthMax) << c.name << ": the current health reads the new maximum";
      EXPECT_EQ(monster.manaMax(), c.manaMax) << c.name;
    }
  }

  // A client's copy has the same tables; what it receives moves its maxima.
  test::EntityWorlds worlds(1, moreData);
  worlds.ConnectAll();
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
  prepare(goblin);
  worlds.Step();
  Monster* copy = worlds.Copy<Monster>(0, goblin);
  ASSERT_NE(copy, nullptr);
  // The tables are copied by hand because they are not sent, and the copy computes its own maxima
  // from them.
  copy->_healthMax = goblin._healthMax;
  copy->_stamina = goblin._stamina;
  copy->_manaMax = goblin._manaMax;
  ASSERT_EQ(copy->healthMax(), 150);
  ASSERT_EQ(copy->manaMax(), 70);
  // Here the changes pile up on one goblin, so the copy is compared with the goblin's present
  // values and not with the numbers of the case, which assume a fresh monster.
  for (const auto& c : cases) {
    if (std::string_view(c.name).find("table") != std::string_view::npos) continue;  // a table is not sent
    c.change(goblin);
    worlds.Step();
    EXPECT_EQ(copy->healthMax(), goblin.healthMax()) << c.name;
    EXPECT_EQ(copy->manaMax(), goblin.manaMax()) << c.name;
  }
  // After the last case the goblin is at level 3 (50 + 2 * 5 = 60), Vigour is gone and Wisdom is
  // back at level 1 (40). This fixed number also guards against both sides being equally stale.
  EXPECT_EQ(copy->manaMax(), 60 + 40) << "every received change came in";
}

// The mana recovery rate is read by every recovery tick and kept between
// changes, like the maxima it scales with.
TEST(EntityStatsTest, TheManaRecoveryRateFollowsEachChangeMadeAfterItWasRead) {
  const auto moreData = [](const test::TempResources& resources) {
    resources.Write("Buffs/Clarity", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": -1},
        "manaPercentPerSecondBonus": {"baseValue": 0.05}})");
    resources.Write("Skills/Focus", R"({"type": "PassiveSkill", "manaPercentPerSecondBonus": {"baseValue": 0.1}})");
  };
  // The rate is the table's value plus a share of maximum mana: 2 + 5 % of 100 = 7 at the start.
  // Doubling the mana table doubles only the share, to 10; learning Focus adds another 10 % of
  // 100.
  const struct {
    const char* name;
    std::function<void(Monster&)> change;
    std::int32_t rate;
  } cases[] = {
      {"a level up", [](Monster& m) { m.level = 3; }, 4 + 5},
      {"its table edited", [](Monster& m) { m._manaRecoveryRate.baseValue = 10; }, 10 + 5},
      {"the mana table edited", [](Monster& m) { m._manaMax.baseValue = 200; }, 2 + 10},
      {"the buff gone", [](Monster& m) { m.RemoveBuff("Clarity"); }, 2},
      {"a passive learned",
       [](Monster& m) {
         Skill focus = m.skills[0];
         focus.level = 1;
         m.skills.Set(0, focus);
       },
       2 + 10 + 5},
  };
  test::ServerOnlyWorld server(moreData);
  for (const auto& c : cases) {
    Monster& monster = server.Make<Monster>();
    monster._manaRecoveryRate = {2, 1};
    // No growth per level, so the level case moves only the recovery table, from 2 to 4.
    monster._manaMax = {100, 0};
    monster.skills.Add(Skill(&SkillDefinition("Focus"), 0));
    monster.AddOrRefreshBuff(Buff(0u, BuffDefinition("Clarity"), 1, 0));
    ASSERT_EQ(monster.manaRecoveryRate(), 2 + 5) << c.name;
    c.change(monster);
    EXPECT_EQ(monster.manaRecoveryRate(), c.rate) << c.name;
  }
}

TEST(EntityStatsTest, MonstersHitHarder) {
  test::ServerOnlyWorld server;
  Monster& monster = server.Make<Monster>();
  Player& player = server.Make<Player>();
  // The list type is spelled out because a Monster pointer and a Player pointer in bare braces
  // have no common type to deduce.
  for (Entity* entity : std::initializer_list<Entity*>{&monster, &player}) {
    entity->_damage = {5, 0};
    entity->_strenght = {3, 0};
  }
  // From equal tables the monster comes out 10 higher than the player.
  EXPECT_EQ(monster.damage(), 5 + 3 + 10);
  EXPECT_EQ(player.damage(), 5 + 3);
}

}  // namespace
}  // namespace kv
