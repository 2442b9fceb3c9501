/*
 * Checks how a player's experience moves the level, honor and talent points up and down. Hero
 * makes a server-side player with a chosen starting state; a test then assigns a new experience
 * total or calls OnDeath, and the level changes follow from that. The expected numbers rest on the
 * requirement per level, 110 at level 1 and about a tenth more for each level after it, cut to a
 * whole number: 121, 133, 146, 161. A level gained or lost moves honor and talent points by one
 * each.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "net/NetworkTime.h"
#include "player/Player.h"
#include "tests/core/entity/EntityWorld.h"
#include "tests/player/PlayerData.h"

namespace kv {
namespace {

class PlayerExperienceTest : public ::testing::Test {
 protected:
  // GiveRules comes first because it sets maxLevel. Honor and talent points are set after the
  // experience, so the starting values stand whatever that assignment does. Health starts at 500
  // of 1000, which lets a heal show.
  Player& Hero(int level, std::int64_t experience = 0, std::uint16_t honor = 0, int talentPoint = 0) {
    Player& player = server.Make<Player>(level);
    test::GiveRules(player);
    player._healthMax = {1000, 0};
    player.health(500);
    player.experience(experience);
    player.honor = honor;
    player.talentPoint(talentPoint);
    return player;
  }

  // Takes the function that writes the definitions, which GiveRules later looks up by name.
  test::ServerOnlyWorld server{test::WritePlayerData};
};

// Row four gains 500 with maxLevel 2: 110 goes on leaving level 1, and the remaining 390 is held
// at level 2's 121. Row five is already at its maximum, so it fills to 161 and earns no honor.
TEST_F(PlayerExperienceTest, AGainLevelsUpOncePerRequirementWithHonorAndATalentPoint) {
  const struct {
    int level;
    std::int64_t experience;
    std::uint16_t honor;
    std::int64_t gain;
    int maxLevel;
    int levelAfter;
    std::int64_t experienceAfter;
    std::uint16_t honorAfter;
  } cases[] = {
      {1, 0, 0, 109, 60, 1, 109, 0},
      {1, 0, 0, 110, 60, 2, 0, 1},
      {1, 100, 0, 231, 60, 3, 100, 2},       // 110 to leave level 1, then 121 to leave level 2
      {1, 0, 0, 500, 2, 2, 121, 1},          // held at experienceMax at maxLevel
      {5, 0, 7, 100000, 5, 5, 161, 7},
      {1, 0, 65535, 110, 60, 2, 0, 0},       // honor wraps at 16 bits
  };
  for (const auto& c : cases) {
    Player& player = Hero(c.level, c.experience, c.honor, 3);
    player.maxLevel = c.maxLevel;
    // The setter takes the new total, not the gain, and works out the level-ups itself.
    player.experience(player.experience() + c.gain);
    const int gained = c.levelAfter - c.level;
    EXPECT_EQ(player.level, c.levelAfter) << c.gain << " at level " << c.level;
    EXPECT_EQ(player.experience(), c.experienceAfter) << c.gain << " at level " << c.level;
    EXPECT_EQ(player.honor, c.honorAfter) << c.gain << " at level " << c.level;
    EXPECT_EQ(player.talentPoint(), 3 + gained) << c.gain << " at level " << c.level;
  }
}

TEST_F(PlayerExperienceTest, ALevelUpHealsTheLivingAndNeverRaisesTheDead) {
  Player& living = Hero(1);
  Player& dead = Hero(1);
  dead.health(0);
  for (Player* player : {&living, &dead}) player->experience(110);
  EXPECT_EQ(living.level, 2);
  EXPECT_EQ(living.health(), living.healthMax());
  EXPECT_EQ(dead.level, 2);
  EXPECT_EQ(dead.health(), 0);
}

// The loss is 5 % of the level's requirement, rounded to a whole number. When it exceeds what is
// held, the rest is taken from the level below: 5 - 13 = -8, and 235 - 8 = 227 at level 9. At
// level 1 experience stops at 0, and honor and talent points are untouched.
TEST_F(PlayerExperienceTest, DeathCostsAShareOfTheLevelAndALossBeyondItTakesTheLevelBack) {
  const struct {
    int level;
    std::int64_t experience;
    std::uint16_t honor;
    int talentPoint;
    int levelAfter;
    std::int64_t experienceAfter;
    std::uint16_t honorAfter;
    int talentPointAfter;
  } cases[] = {
      {10, 100, 5, 2, 10, 87, 5, 2},   // 0.05 * 259 = 12.95, 13 lost
      {10, 5, 5, 2, 9, 227, 4, 1},     // 8 more than held: 8 below level 9's 235
      {10, 5, 0, 0, 9, 227, 0, -1},    // honor stops at 0; the talent point is owed
      {1, 2, 3, 0, 1, 0, 3, 0},        // 0.05 * 110 = 5.5, 6 lost; level 1 is the floor
  };
  for (const auto& c : cases) {
    Player& player = Hero(c.level, c.experience, c.honor, c.talentPoint);
    // OnDeath is called directly, so health is put to 0 first to match a real death.
    player.health(0);
    player.OnDeath();
    EXPECT_EQ(player.level, c.levelAfter) << c.experience << " at level " << c.level;
    EXPECT_EQ(player.experience(), c.experienceAfter) << c.experience << " at level " << c.level;
    EXPECT_EQ(player.honor, c.honorAfter) << c.experience << " at level " << c.level;
    EXPECT_EQ(player.talentPoint(), c.talentPointAfter) << c.experience << " at level " << c.level;
  }
}

TEST_F(PlayerExperienceTest, ALossOfSeveralLevelsCarriesDownToLevelOne) {
  Player& player = Hero(5, 0, 10, 4);
  // From -300, adding 146, 133 and 121 in turn gives -154, -21 and 100, so the player ends at
  // level 2. Three levels lost take honor from 10 to 7 and talent points from 4 to 1.
  player.experience(-300);  // 146 of level 4, 133 of level 3, 21 into level 2
  EXPECT_EQ(player.level, 2);
  EXPECT_EQ(player.experience(), 100);
  EXPECT_EQ(player.honor, 7);
  EXPECT_EQ(player.talentPoint(), 1);
  // Only one level is left to lose, so honor drops by one however large the loss.
  player.experience(-100000);
  EXPECT_EQ(player.level, 1);
  EXPECT_EQ(player.experience(), 0);
  EXPECT_EQ(player.honor, 6);
}

TEST_F(PlayerExperienceTest, DeathMovesTheLogoutTimeBackAndLeavesACorpseWhereThePlayerFell) {
  Player& player = Hero(10, 100);
  player.corpsePrefab = engine::Resources::Load<engine::Template>("Templates/Corpse");
  player.transform().position({3, 4, 0});
  player.lastCombatTime = 100.0;
  player.health(0);
  player.OnDeath();
  // Death moves the time back by 15 s, from 100 to 85.
  EXPECT_EQ(player.lastCombatTime, 85.0);
  int corpses = 0;
  // Walks all the world's objects, so a second corpse would be counted as well. An instance
  // carries the template's name with "(Clone)" added.
  for (engine::SceneObject* object : server.world.objects())
    if (object->name() == "Corpse(Clone)") {
      ++corpses;
      EXPECT_EQ(object->transform().position(), engine::Vector3(3, 4, 0));
    }
  EXPECT_EQ(corpses, 1);
}

// 55 of 110 is half the level. The season figures fit a flat 200 per level: 450 is two full levels
// with 50 over, and 50 / 200 = 0.25.
TEST_F(PlayerExperienceTest, TheBarsShowTheShareOfTheLevelAndOfTheSeasonLevel) {
  Player& player = Hero(1, 55);
  EXPECT_FLOAT_EQ(player.ExperiencePercent(), 0.5f);
  player.experienceSeason(450);
  EXPECT_EQ(player.SeasonLevel(), 2);
  EXPECT_FLOAT_EQ(player.SeasonExperiencePercent(), 0.25f);
  EXPECT_FLOAT_EQ(Hero(1).ExperiencePercent(), 0.0f);
}

}  // namespace
}  // namespace kv
