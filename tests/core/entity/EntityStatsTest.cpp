#include <gtest/gtest.h>

#include "core/skills/BuffSkill.h"
#include "core/support/Extensions.h"
#include "tests/core/entity/EntityWorld.h"
#include "world/Monster.h"

namespace kv {
namespace {

const ScriptableSkill& SkillDefinition(const char* name) {
  return ScriptableSkill::Get(Extensions::GetStableHashCode(name));
}
const BuffSkill& BuffDefinition(const char* name) { return dynamic_cast<const BuffSkill&>(SkillDefinition(name)); }

TEST(EntityStatsTest, TheTablesAtTheLevelWithPassiveAndBuffBonuses) {
  test::ServerOnlyWorld server;
  Player& player = server.Make<Player>(3);
  player._healthMax = {100, 10};  // 120 at level 3
  player._stamina = {2, 0};       // +20
  EXPECT_EQ(player.healthMax(), 140);
  player.skills.Add(Skill(&SkillDefinition("Toughness"), 0));
  EXPECT_EQ(player.healthMax(), 140) << "an unlearned passive gives nothing";
  Skill learned = player.skills[0];
  learned.level = 1;
  player.skills.Set(0, learned);
  EXPECT_EQ(player.healthMax(), 190);
  EXPECT_FLOAT_EQ(player.speed(), 3);
  player.AddOrRefreshBuff(Buff(0u, BuffDefinition("Haste"), 1, 0));
  EXPECT_FLOAT_EQ(player.speed(), 4);
  player.AddOrRefreshBuff(Buff(0u, BuffDefinition("Stone"), 1, 0));
  EXPECT_TRUE(player.isFreeze());
  EXPECT_EQ(player.speed(), 0) << "frozen";
  EXPECT_EQ(player.averageStatpoint(), 0) << "level * ((1 * 2) / 4) in whole numbers";
}

// The speed is given to the walker in every frame and kept between changes: a
// change of anything it comes from, made after it was read, is seen at once.
TEST(EntityStatsTest, TheSpeedFollowsEachChangeMadeAfterItWasRead) {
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
    ASSERT_FLOAT_EQ(player.speed(), 4) << c.name;
    c.change(player);
    EXPECT_FLOAT_EQ(player.speed(), c.speed) << c.name;
  }
}

TEST(EntityStatsTest, MonstersHitHarder) {
  test::ServerOnlyWorld server;
  Monster& monster = server.Make<Monster>();
  Player& player = server.Make<Player>();
  for (Entity* entity : std::initializer_list<Entity*>{&monster, &player}) {
    entity->_damage = {5, 0};
    entity->_strenght = {3, 0};
  }
  EXPECT_EQ(monster.damage(), 5 + 3 + 10);
  EXPECT_EQ(player.damage(), 5 + 3);
}

}  // namespace
}  // namespace kv
