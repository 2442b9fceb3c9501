#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "net/NetworkTime.h"
#include "player/Player.h"
#include "tests/core/entity/EntityWorld.h"
#include "tests/player/PlayerData.h"

namespace kv {
namespace {

class PlayerSkillsTest : public ::testing::Test {
 protected:
  Player& Hero(int level, int talentPoint) {
    Player& player = server.Make<Player>(level);
    test::GiveRules(player);
    player.talentPoint(talentPoint);
    return player;
  }
  // The skill of that name in the player's list, at a level.
  static int Know(Player& player, const char* name, int level) {
    Skill skill(&test::SkillNamed(name), 0);
    skill.level = level;
    player.skills.Add(skill);
    return player.skills.size() - 1;
  }

  test::ServerOnlyWorld server{test::WritePlayerData};
};

TEST_F(PlayerSkillsTest, LearningAndRaisingFollowLevelTalentPointsAndState) {
  const struct {
    const char* what;
    const char* skill;
    int skillLevel;
    int level;
    int talentPoint;
    const char* state;
    bool learn;  // else raise
    int skillLevelAfter;
    int talentPointAfter;
  } cases[] = {
      {"a class skill is raised for a point", "Cleave", 3, 10, 1, "IDLE", false, 4, 0},
      {"a class skill needs a point", "Cleave", 3, 10, 0, "IDLE", false, 3, 0},
      {"a skill of no class rises for free", "Jump", 3, 10, 0, "MOVING", false, 4, 0},
      {"not past the skill's maximum", "Jump", 5, 10, 2, "IDLE", false, 5, 2},
      {"not below the required level", "Ambush", 1, 4, 2, "IDLE", false, 1, 2},
      {"not while trading", "Jump", 1, 10, 2, "TRADING", false, 1, 2},
      {"learning costs a point", "Ambush", 0, 5, 1, "CASTING", true, 1, 0},
      {"learning needs a point", "Jump", 0, 10, 0, "IDLE", true, 0, 0},
      {"a learned skill is not learned again", "Jump", 1, 10, 2, "IDLE", true, 1, 2},
      {"learning needs the required level", "Ambush", 0, 4, 2, "IDLE", true, 0, 2},
      {"not while dead", "Jump", 0, 10, 2, "DEAD", true, 0, 2},
  };
  for (const auto& c : cases) {
    Player& player = Hero(c.level, c.talentPoint);
    const int index = Know(player, c.skill, c.skillLevel);
    player._state = c.state;
    if (c.learn) player.LeanSkill(index);
    else player.UpgradeSkill(index);
    EXPECT_EQ(player.skills[index].level, c.skillLevelAfter) << c.what;
    EXPECT_EQ(player.talentPoint(), c.talentPointAfter) << c.what;
  }
}

TEST_F(PlayerSkillsTest, ASkillIndexOutOfRangeChangesNothing) {
  Player& player = Hero(10, 3);
  Know(player, "Jump", 1);
  for (int index : {-1, 1, 1 << 30}) {
    player.UpgradeSkill(index);
    player.LeanSkill(index);
  }
  EXPECT_EQ(player.skills[0].level, 1);
  EXPECT_EQ(player.talentPoint(), 3);
}

TEST_F(PlayerSkillsTest, TheTrainingRequirementGrowsByATenthAndAKillGivesAThousandthOfIt) {
  Player& player = Hero(60, 0);
  const struct {
    int trainingLevel;
    std::int64_t max;
    std::int64_t byKill;
  } cases[] = {{0, 1000, 1}, {1, 1100, 1}, {10, 2594, 1}, {30, 17449, 2}};
  player.skillLevelList().Add(0);
  for (const auto& c : cases) {
    player.skillLevelList().Set(0, static_cast<std::uint8_t>(c.trainingLevel));
    EXPECT_EQ(player.GetSkillExperienceMax(ExperienceType::Sword), c.max) << c.trainingLevel;
    EXPECT_EQ(player.GetSkillExperienceByKill(ExperienceType::Sword), c.byKill) << c.trainingLevel;
  }
}

TEST_F(PlayerSkillsTest, TrainingRisesUpToAQuarterOfTheLevelAndOneGainMayPassIt) {
  Player& player = Hero(7, 0);  // 7 / 4: up to training level 1
  player.AddSkillExperience(ExperienceType::Defense, 999);
  EXPECT_EQ(player.skillLevelList()[1], 0);
  EXPECT_FLOAT_EQ(player.SkillExperiencePercent(ExperienceType::Defense), 0.999f);
  player.AddSkillExperience(ExperienceType::Defense, 1 + 1100 + 50);  // two levels at once
  EXPECT_EQ(player.skillLevelList()[1], 2);
  EXPECT_EQ(player.skillExperienceList()[1], 50);
  player.AddSkillExperience(ExperienceType::Defense, 500);  // refused: 2 >= 7 / 4
  EXPECT_EQ(player.skillExperienceList()[1], 50);
  EXPECT_FLOAT_EQ(player.bonusSkill(ExperienceType::Defense), 1.06f);
}

TEST_F(PlayerSkillsTest, ATemplateWhoseTrainingTableIsTooShortIsRefusedAsItLoads) {
  EXPECT_THROW(engine::Resources::Load<engine::Template>("Templates/ShortTraining"), engine::AssetError);
}

}  // namespace
}  // namespace kv
