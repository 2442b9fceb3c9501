/*
 * Checks the rules that turn a skill or buff definition, a level and a time into values, tooltips
 * and remaining durations. The first tests build definitions in memory; the SkillRecordTest ones
 * write them as JSON, look them up by the hash of their name and wrap them in Skill or Buff
 * records. A value at a level is the base plus the bonus for each level above the first, and the
 * expected numbers below follow from that. Times are passed in as plain seconds, so no clock is
 * involved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/skills/Buff.h"
#include "core/skills/BuffSkill.h"
#include "core/support/Extensions.h"
#include "core/definitions/MissingDefinition.h"
#include "core/skills/ScriptableSkill.h"
#include "core/skills/Skill.h"
#include "engine/runtime/Log.h"
#include "tests/core/definitions/DefinitionFixture.h"

namespace kv {
namespace {

using test::TestBuffSkill;
using test::TestSkill;

void Name(engine::Asset& definition, const std::string& name) {
  // A definition made in memory has no file to take its name from, so it is described by hand;
  // {NAME} and the predecessor's requirement line show this name.
  engine::Resources::Describe(definition, name, "Skills/" + name);
}

TEST(ScriptableSkillToolTip, FillsTheValuesAtTheLevel) {
  TestSkill fireball;
  Name(fireball, "Fireball");
  // The cast time and the cooldown bring their own leading space, so the template has none after
  // "cast" and "cd". At level 3 the bonus counts twice: 1.5 + 2 * 0.5 is 2.5 s, 10 + 2 * 5 is 20
  // mana, and 90 s reads 1m 30s.
  fireball.toolTip = "{NAME} Lv.{LEVEL} cast{CASTTIME} cd{COOLDOWN} range {CASTRANGE} mana {MANACOSTS} {LEVEL}";
  fireball.castTime = {1.5f, 0.5f};
  fireball.cooldown = {90, 0};
  // 1.1 + 0.1 * 2 is 1.3000001 in single precision; the general form shows 1.3.
  fireball.castRange = {1.1f, 0.1f};
  fireball.manaCosts = {10, 5};
  EXPECT_EQ(fireball.ToolTip(3, false), "Fireball Lv.3 cast 2.5s cd 1m 30s range 1.3 mana 20 3");
  fireball.toolTip = "Nothing to fill.";
  EXPECT_EQ(fireball.ToolTip(3, false), "Nothing to fill.");
}

TEST(ScriptableSkillToolTip, TheRequirementsShownAreThoseOfLevelOne) {
  TestSkill spark;
  Name(spark, "Spark");
  TestSkill fireball;
  Name(fireball, "Fireball");
  fireball.toolTip = "Fireball";
  fireball.requiredLevel = {5, 3};
  fireball.requiredSkillExperience = {100, 50};
  // At level 5 the tables would give 5 + 4 * 3 = 17 and 100 + 4 * 50 = 300, but the tooltip keeps
  // to the base values 5 and 100. The line for the required skill appears only once a predecessor
  // is set.
  EXPECT_EQ(fireball.ToolTip(5, true),
            "Fireball\n<b><i>Required Level: 5</i></b>\n<b><i>Required Skill Exp.: 100</i></b>\n");
  fireball.predecessor = &spark;
  fireball.predecessorLevel = 2;
  EXPECT_EQ(fireball.ToolTip(5, true),
            "Fireball\n<b><i>Required Level: 5</i></b>\n<b><i>Required Skill Exp.: 100</i></b>\n"
            "<b><i>Required Skill: Spark Lv. 2 </i></b>\n");
}

TEST(BuffSkillToolTip, AddsTheBonusesInPercentTheSpeedAndTheBuffTime) {
  TestBuffSkill aura;
  Name(aura, "Aura");
  // Percentages are rounded to whole numbers with exact halves going to the even neighbour, which
  // is why 12.5 shows 12 and 37.5 shows 38. The speed keeps two decimals under the same rule, so
  // 0.125 shows 0.12 at level 1.
  aura.toolTip =
      "{NAME} {HEALTHMAXBONUS}/{MANAMAXBONUS}/{DAMAGEBONUS}/{DEFENSEBONUS} {BLOCKCHANCEBONUS}/{CRITICALCHANCEBONUS}/"
      "{HEALTHPERCENTPERSECONDBONUS}/{MANAPERCENTPERSECONDBONUS} {SPEEDBONUS} for{BUFFTIME}";
  aura.healthMaxBonus = {50, 10};
  aura.manaMaxBonus = {-5, 0};
  aura.damageBonus = {3, 1};
  aura.defenseBonus = {0, 2};
  aura.blockChanceBonus = {0.025f, 0};             // 2.5 in single precision: 2
  aura.criticalChanceBonus = {0.05f, 0.01f};       // 0.06000000238: 6
  aura.healthPercentPerSecondBonus = {0.125f, 0};  // 12.5: 12
  aura.manaPercentPerSecondBonus = {0.375f, 0};    // 37.5: 38
  aura.speedBonus = {0.125f, 0.125f};              // 0.25
  aura.buffTime = {60, 30};
  EXPECT_EQ(aura.ToolTip(2, false), "Aura 60/-5/4/2 2/6/12/38 0.25 for 1m 30s");
  aura.speedBonus = {0.125f, 0};
  aura.buffTime = {-1, 0};
  EXPECT_EQ(aura.ToolTip(1, false), "Aura 50/-5/3/0 2/5/12/38 0.12 for0s") << "a permanent buff shows 0s";
}

// Learned skills and buffs read their definitions from the dictionary.
class SkillRecordTest : public ::testing::Test {
 protected:
  // The required experience starts at 4000000000, beyond a signed 32-bit integer, so reading it
  // into a narrower type would break the tests. A buff time of -1 stands for a buff that never
  // ends, and 0 for one that ends at once.
  void SetUp() override {
    resources.Write("Skills/Slash", R"({"type": "TestSkill", "learnDefault": true, "maxLevel": 5})");
    resources.Write("Skills/Fireball", R"({"type": "TestSkill", "toolTip": "{NAME} {LEVEL} {MANACOSTS}",
        "manaCosts": {"baseValue": 10, "bonusPerLevel": 5}, "castTime": {"baseValue": 2, "bonusPerLevel": -0.25},
        "cooldown": {"baseValue": 6}, "castRange": {"baseValue": 4, "bonusPerLevel": 0.5},
        "manaBack": {"baseValue": 1, "bonusPerLevel": 1},
        "requiredLevel": {"baseValue": 5, "bonusPerLevel": 3},
        "requiredSkillExperience": {"baseValue": 4000000000, "bonusPerLevel": 1000000000}})");
    resources.Write("Buffs/Aura", R"({"type": "TestBuffSkill", "toolTip": "{NAME} +{HEALTHMAXBONUS}",
        "buffTime": {"baseValue": 30, "bonusPerLevel": 10}, "healthMaxBonus": {"baseValue": 50, "bonusPerLevel": 10},
        "speedBonus": {"baseValue": 0.5}, "bonusXP": 0.25, "remainAfterDeath": true})");
    resources.Write("Buffs/Murderer", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": -1}})");
    resources.Write("Buffs/Flash", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 0}})");
  }

  static const ScriptableSkill& Definition(const char* name) {
    return ScriptableSkill::Get(Extensions::GetStableHashCode(name));
  }
  // The cast is to a reference, so a name that belongs to a skill that is no buff throws
  // std::bad_cast instead of giving a null pointer.
  static const BuffSkill& BuffDefinition(const char* name) { return dynamic_cast<const BuffSkill&>(Definition(name)); }

  // Built before SetUp writes into it and destroyed with the fixture; GoogleTest makes a new
  // fixture for each test, so no test depends on the files of another.
  test::TempResources resources;
};

TEST_F(SkillRecordTest, ANewSkillIsReadyAtOnceAndLearnedWhenTheDefinitionSaysSo) {
  // Both end times start at the given now, which leaves nothing to wait for. The level comes from
  // learnDefault: 1 for Slash, 0 for Fireball, which does not set it. A null definition is
  // accepted and gives hash 0 and level 0.
  const Skill slash(&Definition("Slash"), 100.0);
  EXPECT_EQ(slash.hash, Extensions::GetStableHashCode("Slash"));
  EXPECT_EQ(slash.level, 1);
  EXPECT_EQ(slash.castTimeEnd, 100.0);
  EXPECT_EQ(slash.cooldownEnd, 100.0);
  EXPECT_TRUE(slash.IsReady(100.0));
  EXPECT_EQ(slash.maxLevel(), 5);
  EXPECT_EQ(Skill(&Definition("Fireball"), 100.0).level, 0);
  const Skill none(nullptr, 100.0);
  EXPECT_EQ(none.hash, 0);
  EXPECT_EQ(none.level, 0);
}

TEST_F(SkillRecordTest, ReadsTheDefinitionsTablesAtItsLevelAndTheRequirementsAtTheNext) {
  Skill fireball(&Definition("Fireball"), 0);
  // Level 3 adds two bonuses: 10 + 2 * 5 is 20 mana and 2 - 2 * 0.25 is 1.5 s. The upgrade
  // requirements are read at level 4 and add three: 5 + 3 * 3 is 14, and 4000000000 + 3 *
  // 1000000000 is 7000000000.
  fireball.level = 3;
  EXPECT_EQ(fireball.manaCosts(), 20);
  EXPECT_EQ(fireball.castTime(), 1.5f);
  EXPECT_EQ(fireball.cooldown(), 6.0f);
  EXPECT_EQ(fireball.castRange(), 5.0f);
  EXPECT_EQ(fireball.manaBack(), 3);
  EXPECT_EQ(fireball.upgradeRequiredLevel(), 14) << "requiredLevel at level 4";
  EXPECT_EQ(fireball.upgradeRequiredSkillExperience(), 7'000'000'000);
  // Here both the next level and the bonus multiplied by it exceed the 32-bit range. The result
  // has to stop at the largest value, since a wrapped negative requirement would be met by anyone.
  fireball.level = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(fireball.upgradeRequiredLevel(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(SkillRecordTest, CastAndCooldownTimesRemainUntilTheirEndsAndNeverGoNegative) {
  Skill fireball(&Definition("Fireball"), 0);
  fireball.castTimeEnd = 10;
  fireball.cooldownEnd = 12;
  // An end time is exclusive: at 12.0 the cooldown is already over and the skill is ready. At 10.5
  // the cast has ended but 1.5 s of cooldown remain, so the skill is not ready yet.
  const struct {
    double now;
    float cast, cooldown;
    bool casting, onCooldown, ready;
  } cases[] = {
      {9.0, 1.0f, 3.0f, true, true, false},
      {10.5, 0.0f, 1.5f, false, true, false},
      {12.0, 0.0f, 0.0f, false, false, true},
      {50.0, 0.0f, 0.0f, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fireball.CastTimeRemaining(c.now), c.cast) << c.now;
    EXPECT_EQ(fireball.CooldownRemaining(c.now), c.cooldown) << c.now;
    EXPECT_EQ(fireball.IsCasting(c.now), c.casting) << c.now;
    EXPECT_EQ(fireball.IsOnCooldown(c.now), c.onCooldown) << c.now;
    EXPECT_EQ(fireball.IsReady(c.now), c.ready) << c.now;
  }
}

TEST_F(SkillRecordTest, AnUnlearnedSkillsTooltipShowsLevelOne) {
  Skill fireball(&Definition("Fireball"), 0);
  // Level 0 has no values of its own to show, so the tooltip falls back to level 1 and its 10
  // mana. The requirements further down stay those of level 1 although the skill is at level 2.
  EXPECT_EQ(fireball.ToolTip(false), "Fireball 1 10");
  fireball.level = 2;
  EXPECT_EQ(fireball.ToolTip(false), "Fireball 2 15");
  EXPECT_EQ(fireball.ToolTip(true),
            "Fireball 2 15\n<b><i>Required Level: 5</i></b>\n<b><i>Required Skill Exp.: 4000000000</i></b>\n");
}

TEST_F(SkillRecordTest, ABuffEndsAfterItsTimeAtItsLevelOrNeverWhenThatTimeIsMinusOne) {
  // Aura lasts 30 + 10 = 40 s at level 2, so a buff given at 100 ends at 140.
  const Buff aura(0u, BuffDefinition("Aura"), 2, 100.0);
  EXPECT_EQ(aura.hash, Extensions::GetStableHashCode("Aura"));
  EXPECT_EQ(aura.level, 2);
  EXPECT_EQ(aura.giverEntity, 0u);
  EXPECT_EQ(aura.buffTimeEnd, 140.0);
  EXPECT_EQ(aura.BuffTimeRemaining(110.0), 30.0f);
  EXPECT_EQ(aura.BuffTimeRemaining(150.0), 0.0f);
  EXPECT_EQ(Buff(7u, BuffDefinition("Aura"), 1, 0).giverEntity, 7u);

  // The end is stored as -1 itself, not as 100 - 1, and the remaining time stays -1 however late
  // it is asked for. Code that compares remaining times must treat -1 as endless and not as
  // expired.
  const Buff murderer(0u, BuffDefinition("Murderer"), 1, 100.0);
  EXPECT_EQ(murderer.buffTimeEnd, -1.0);
  EXPECT_EQ(murderer.BuffTimeRemaining(1e9), -1.0f);

  const Buff flash(0u, BuffDefinition("Flash"), 1, 100.0);
  EXPECT_EQ(flash.BuffTimeRemaining(100.0), 0.0f) << "a buff of time 0 ends at once";
}

TEST_F(SkillRecordTest, ABuffReadsItsBonusesAtItsLevel) {
  // Two bonuses apply at level 3: 30 + 20 is 50 s and 50 + 20 is 70 health. The speed has no bonus
  // per level, and bonusXP is a plain number that does not grow with the level.
  const Buff aura(0u, BuffDefinition("Aura"), 3, 0);
  EXPECT_EQ(aura.name(), "Aura");
  EXPECT_EQ(aura.buffTime(), 50.0f);
  EXPECT_EQ(aura.healthMaxBonus(), 70);
  EXPECT_EQ(aura.speedBonus(), 0.5f);
  EXPECT_EQ(aura.bonusXP(), 0.25f);
  EXPECT_TRUE(aura.remainAfterDeath());
  EXPECT_EQ(aura.ToolTip(), "Aura +70");
}

TEST_F(SkillRecordTest, RecordsWhoseHashNamesNoDefinitionRaiseButTheirTooltipsAreEmpty) {
  Skill lost;
  lost.hash = 99;
  lost.level = 1;
  EXPECT_THROW((void)lost.name(), MissingDefinition);
  Buff notABuff;
  notABuff.hash = Extensions::GetStableHashCode("Slash");
  EXPECT_THROW((void)notABuff.data(), MissingDefinition) << "the hash names a skill that is not a buff";
  Buff lostBuff;
  lostBuff.hash = 99;

  // The capture starts after the throwing calls, so it counts the tooltips alone. Hash 99 is asked
  // for twice, by the skill and by the buff; the third record's hash does name a skill and so
  // gives no such warning.
  engine::LogCapture log;
  EXPECT_EQ(lost.ToolTip(true), "");
  EXPECT_EQ(notABuff.ToolTip(), "");
  EXPECT_EQ(lostBuff.ToolTip(), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "There is no ScriptableSkill with hash=99."), 2u);
}

}  // namespace
}  // namespace kv
