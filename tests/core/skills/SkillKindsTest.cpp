/*
 * Checks the sample skills as they load from the game's data: which kinds they cover, the tooltips
 * they produce, and the kinds that act on the caster's own spot. A SkillData object comes first in
 * each test, directly or inside SkillWorlds, because the lookups by name need the definitions it
 * lays out. Whole tooltip texts are compared, so changing a sample's numbers or wording affects
 * these tests as much as changing the formatting code.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>

#include "core/skills/ScriptableSkill.h"
#include "core/support/TextFormat.h"
#include "engine/assets/Reflection.h"
#include "tests/core/skills/SkillWorld.h"
#include "tests/core/support/GermanLocale.h"

namespace kv {
namespace {

using engine::Vector2;
using test::SkillData;
using test::SkillWorlds;

TEST(SkillKindsTest, TheResourcesHoldASampleOfEveryKindAndItsTooltipsFillEveryPlaceholder) {
  SkillData data;
  std::set<std::string> kinds;
  for (const auto& [hash, skill] : ScriptableSkill::dict()) {
    const ScriptableSkill& definition = *skill;
    // typeid on a reference to a polymorphic object gives the object's real type, so the set
    // gathers the registered name of the concrete kind and not that of ScriptableSkill.
    kinds.insert(engine::Types::Find(std::type_index(typeid(definition)))->name);
    for (int level = 1; level <= skill->maxLevel; ++level) {
      const std::string tip = skill->ToolTip(level, true);
      EXPECT_EQ(tip.find('{'), std::string::npos) << skill->name() << ": " << tip;
    }
  }
  for (const char* kind : {"TargetDamageSkill", "AreaDamageSkill", "SlashDamageSkill", "TargetProjectileSkill",
                           "TargetDot", "PassiveSkill", "TargetBuffSkill", "AreaBuffSkill", "TargetHealSkill",
                           "AreaHealSkill", "TeleportationSkill", "OpenChestSkill", "GetFlagSkill"})
    EXPECT_TRUE(kinds.contains(kind)) << kind;

  EXPECT_EQ(SkillData::Skill("Whirlwind").ToolTip(2, false),
            "Whirlwind Lv. 2\nDamage: 33\nStun: 12% for 1.5s\nMana: 25\nCast time: 1s\nCooldown: 11s\nRange: 2.75");
  EXPECT_EQ(SkillData::Skill("Heal").ToolTip(2, false),
            "Heal Lv. 2\nHeals 60 health and 0 mana\nMana: 20\nRange: 5");
}

TEST(SkillKindsTest, TooltipNumbersTakeTheUsersDecimalSeparator) {
  SkillData data;
  test::GermanLocale german;
  TextFormat::UserLocale(german.Get());
  // The stun time and the range follow the user's locale, 1.5 becoming 1,5, while the cast time
  // does not: the mage's 0.8s below keeps its point.
  EXPECT_EQ(SkillData::Skill("Whirlwind").ToolTip(2, false),
            "Whirlwind Lv. 2\nDamage: 33\nStun: 12% for 1,5s\nMana: 25\nCast time: 1s\nCooldown: 11s\nRange: 2,75");
  const std::string quickFeet = SkillData::Skill("Quick Feet").ToolTip(1, false);
  EXPECT_NE(quickFeet.find("\nSpeed: +0,25\n"), std::string::npos) << quickFeet;
  const std::string attack = SkillData::Skill("Normal Attack (Mage)").ToolTip(1, false);
  EXPECT_NE(attack.find("\nCast time: 0.8s\n"), std::string::npos) << "durations keep their point: " << attack;
}

TEST(SkillKindsTest, TheKindsThatActWhereTheCasterStandsNeedNoTargetAndNoWalk) {
  struct Case {
    const char* skill;
    bool cast;
  };
  for (const Case& c : {Case{"Whirlwind", true}, Case{"War Cry", true}, Case{"Healing Circle", true},
                        Case{"Shadow Step", true}, Case{"Open Chest", true}, Case{"Take Flag", true},
                        Case{"Toughness", false}}) {
    SCOPED_TRACE(c.skill);
    SkillWorlds worlds;
    test::Hero& caster = worlds.SpawnHero({5, 5, 0});
    // The wolf stands four units away as the current target, so a skill that wanted to walk to it
    // would give a destination other than (5, 5). Toughness cannot be cast, yet it too has to set
    // the destination to the caster's place.
    caster.target(&worlds.SpawnWolf({9, 5, 0}));
    const ScriptableSkill& skill = SkillData::Skill(c.skill);
    Vector2 destination;
    EXPECT_EQ(skill.CheckDistance(caster, 1, destination), c.cast);
    EXPECT_EQ(destination, Vector2(5, 5));
    EXPECT_EQ(skill.CheckTarget(caster), c.cast);
  }
  SkillWorlds worlds;
  EXPECT_TRUE(SkillData::Skill("Take Flag").Apply(worlds.SpawnHero({5, 5, 0}), 1, nullptr))
      << "taking the flag is the game server's work";
}

}  // namespace
}  // namespace kv
