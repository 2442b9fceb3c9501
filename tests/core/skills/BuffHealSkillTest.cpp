/*
 * Casts buffs, heals, a blink and a chest opening in a server world with a client world beside it,
 * and checks who is affected. Entities are spawned on the server, a target is chosen where one is
 * needed, and usually Step runs before the skill does. CheckTarget may replace the caster's
 * target, and Apply acts on that target unless one is passed as its third argument. Table cases
 * build their own worlds, so no health or buff carries over. Effects and numbers on the client are
 * read after a further Step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/skills/effects/BuffSkillEffect.h"
#include "core/skills/effects/OneTimeTargetSkillEffect.h"
#include "core/skills/TargetBuffSkill.h"
#include "net/NetworkTime.h"
#include "tests/core/skills/SkillWorld.h"
#include "world/Chest.h"

namespace kv {
namespace {

using engine::Vector2;
using engine::Vector3;
using test::Count;
using test::Hero;
using test::SkillData;
using test::SkillWorlds;
using test::Wolf;

bool HasBuff(const Entity& entity, const char* name) { return entity.GetBuffIndexByName(name) != -1; }

TEST(BuffHealSkillTest, ATargetBuffGoesToTheTargetTheFlagsAllowElseToTheCaster) {
  // The values index the who array below, so both must keep one order. Inside this test the
  // enumerator Wolf hides the type of that name, so the wolf is held as an Entity.
  enum Who { None, Self, OtherHero, Wolf };
  struct Case {
    const char* skill;
    Who target;
    Who buffed;
  };
  // Quick Feet accepts another player and falls back to the caster for a wolf or no target. Mana
  // Shield takes the caster even with another player targeted. Curse takes enemies and has no
  // fallback, so it can end with no target at all.
  for (const Case& c : {Case{"Quick Feet", OtherHero, OtherHero}, Case{"Quick Feet", Wolf, Self},
                        Case{"Quick Feet", None, Self}, Case{"Quick Feet", Self, Self},
                        Case{"Mana Shield", OtherHero, Self}, Case{"Curse", Wolf, Wolf},
                        Case{"Curse", OtherHero, None}, Case{"Curse", None, None}}) {
    SCOPED_TRACE(std::string(c.skill) + ", target " + std::to_string(c.target));
    SkillWorlds worlds;
    Hero& caster = worlds.SpawnHero({5, 5, 0});
    Entity* who[] = {nullptr, &caster, &worlds.SpawnHero({7, 5, 0}), &worlds.SpawnWolf({5, 7, 0})};
    caster.target(who[c.target]);
    worlds.Step();
    const auto& skill = dynamic_cast<const TargetBuffSkill&>(SkillData::Skill(c.skill));
    Entity* expected = who[c.buffed];

    // The order matters: CorrectedTarget and CheckDistance leave the caster's target as it was,
    // while CheckTarget overwrites it, with null when nothing fits. Apply then acts on the
    // corrected target.
    EXPECT_EQ(skill.CorrectedTarget(caster), expected);
    Vector2 destination;
    EXPECT_EQ(skill.CheckDistance(caster, 1, destination), expected != nullptr);
    EXPECT_EQ(caster.target(), who[c.target]) << "the distance check leaves the target alone";
    EXPECT_EQ(skill.CheckTarget(caster), expected != nullptr);
    EXPECT_EQ(caster.target(), expected) << "the target check corrects it";
    EXPECT_EQ(skill.Apply(caster, 1, nullptr), expected != nullptr);
    for (Entity* entity : {who[1], who[2], who[3]})
      EXPECT_EQ(HasBuff(*entity, c.skill), entity == expected) << entity->name();
    // The effect reaches the client's world with this step.
    worlds.Step();
    EXPECT_EQ(Count<BuffSkillEffect>(worlds.clientWorld), expected ? 1u : 0u);
  }
}

TEST(BuffHealSkillTest, ABuffThatRaisesTheMaximumHealthKeepsTheBearersShareOfHealth) {
  SkillWorlds worlds;
  Hero& caster = worlds.SpawnHero({5, 5, 0});
  Wolf& bearer = worlds.SpawnWolf({6, 5, 0});
  bearer._healthMax = {1000, 0};
  bearer.health(500);
  const ScriptableSkill& vigour = SkillData::Skill("Vigour");
  // The caster has no target here; the third argument takes its place. Health 500 of 1000 is half,
  // and half of the new maximum 1200 is 600.
  ASSERT_TRUE(vigour.Apply(caster, 1, &bearer)) << "a given target, as an item's spell gives its user";
  EXPECT_EQ(bearer.healthMax(), 1200);
  EXPECT_EQ(bearer.health(), 600);

  Wolf& dead = worlds.SpawnWolf({7, 5, 0});
  dead.health(0);
  caster.target(&dead);
  EXPECT_FALSE(vigour.Apply(caster, 1, nullptr)) << "a dead target";
  EXPECT_FALSE(HasBuff(dead, "Vigour"));
}

// The ally and the wolf stand 2 units away, the far wolf 4.5. The dead hero is also 2 units away,
// so distance is not what rules it out.
TEST(BuffHealSkillTest, AnAreaBuffGoesToAlliesOrEnemiesInRangeEachOnce) {
  struct Case {
    const char* skill;
    bool casterBuffed, allyBuffed, wolfBuffed;
  };
  for (const Case& c : {Case{"War Cry", true, true, false}, Case{"Terror", false, false, true}}) {
    SCOPED_TRACE(c.skill);
    SkillWorlds worlds;
    Hero& caster = worlds.SpawnHero({5, 5, 0});
    Hero& ally = worlds.SpawnHero({7, 5, 0});
    Wolf& wolf = worlds.SpawnWolf({5, 7, 0});
    Hero& dead = worlds.SpawnHero({3, 5, 0});
    dead.health(0);
    Wolf& far = worlds.SpawnWolf({5, 9.5f, 0});
    worlds.Step();
    const ScriptableSkill& skill = SkillData::Skill(c.skill);
    EXPECT_TRUE(skill.CheckTarget(caster));
    EXPECT_EQ(caster.target(), &caster) << "a player becomes its own target";

    EXPECT_TRUE(skill.Apply(caster, 1, nullptr));
    EXPECT_EQ(HasBuff(caster, c.skill), c.casterBuffed);
    EXPECT_EQ(HasBuff(ally, c.skill), c.allyBuffed);
    EXPECT_EQ(HasBuff(wolf, c.skill), c.wolfBuffed);
    EXPECT_FALSE(HasBuff(dead, c.skill));
    EXPECT_FALSE(HasBuff(far, c.skill)) << "out of range";
    for (Entity* entity : std::vector<Entity*>{&caster, &ally, &wolf}) EXPECT_LE(entity->buffs.size(), 1);

    // With these two gone, War Cry still finds its caster and succeeds, while Terror has no living
    // enemy but the far wolf left and fails.
    worlds.server().Destroy(wolf.sceneObject());
    worlds.server().Destroy(ally.sceneObject());
    worlds.Step();
    EXPECT_EQ(skill.Apply(caster, 1, nullptr), c.casterBuffed) << "alone";
  }
}

// Heal restores 40: 50 becomes 90 and 20 becomes 60. A wolf as target is replaced by the caster,
// whereas a dead player stays the target and makes both the check and the cast fail.
TEST(BuffHealSkillTest, AHealGivesItsTargetHealthWithoutANumberAndOthersOfTheCastersKindOnly) {
  struct Case {
    const char* what;
    bool wolfTarget;
    bool targetDead;
  };
  for (const Case& c : {Case{"another player", false, false}, Case{"a wolf: the caster heals itself", true, false},
                        Case{"a dead player", false, true}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    Hero& caster = worlds.SpawnHero({5, 5, 0});
    caster.health(50);
    Hero& friendly = worlds.SpawnHero({7, 5, 0});
    friendly.health(c.targetDead ? 0 : 20);
    Wolf& wolf = worlds.SpawnWolf({5, 7, 0});
    wolf.health(20);
    caster.target(c.wolfTarget ? static_cast<Entity*>(&wolf) : &friendly);
    worlds.Step();
    const ScriptableSkill& heal = SkillData::Skill("Heal");

    Entity& healed = c.wolfTarget ? static_cast<Entity&>(caster) : friendly;
    EXPECT_EQ(heal.CheckTarget(caster), !c.targetDead);
    EXPECT_EQ(caster.target(), &healed);
    EXPECT_EQ(heal.Apply(caster, 1, nullptr), !c.targetDead);
    EXPECT_EQ(caster.health(), c.wolfTarget ? 90 : 50);
    EXPECT_EQ(friendly.health(), c.targetDead ? 0 : c.wolfTarget ? 20 : 60);
    EXPECT_EQ(wolf.health(), 20);
    worlds.Step();
    EXPECT_TRUE(worlds.Numbers().empty());
    EXPECT_EQ(Count<OneTimeTargetSkillEffect>(worlds.clientWorld), c.targetDead ? 0u : 1u);
  }
}

// The circle gives 30 health to both heroes in range and, on the caster, 5 mana. The two numbers
// are equal text, so their order does not matter.
TEST(BuffHealSkillTest, AnAreaHealHealsThePlayersInRangeEachWithANumberOnEveryClient) {
  SkillWorlds worlds;
  Hero& caster = worlds.SpawnHero({5, 5, 0});
  caster.health(50);
  caster.mana(10);
  Hero& friendly = worlds.SpawnHero({7, 5, 0});
  friendly.health(20);
  Wolf& wolf = worlds.SpawnWolf({5, 7, 0});
  wolf.health(20);
  Hero& far = worlds.SpawnHero({12, 5, 0});
  far.health(20);
  worlds.Step();
  const ScriptableSkill& circle = SkillData::Skill("Healing Circle");
  EXPECT_TRUE(circle.CheckTarget(caster));
  EXPECT_EQ(caster.target(), &caster);

  EXPECT_TRUE(circle.Apply(caster, 1, nullptr));
  EXPECT_EQ(caster.health(), 80);
  EXPECT_EQ(caster.mana(), 15);
  EXPECT_EQ(friendly.health(), 50);
  EXPECT_EQ(wolf.health(), 20) << "not of the caster's kind";
  EXPECT_EQ(far.health(), 20);
  worlds.Step();
  EXPECT_EQ(worlds.Numbers(), (std::vector<std::string>{"30", "30"}));
  EXPECT_EQ(Count<OneTimeTargetSkillEffect>(worlds.clientWorld), 2u);
}

// A free jump covers 5 units, from x 10 to 5. A wall or the edge of the mesh cuts it short at x
// 13.25 or y 9.75, and it still counts as a blink at full cost. With a NaN facing there is no
// direction, so the cast fails.
TEST(BuffHealSkillTest, TheBlinkJumpsAheadOverTheMeshAndStopsAtWalls) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vector3 from;
    Vector2 facing;
    bool blinks;
    Vector2 landing;
  };
  for (const Case& c : {Case{"into the wall", {10, 3, 0}, {1, 0}, true, {13.25f, 3}},
                        Case{"into the open", {10, 3, 0}, {-1, 0}, true, {5, 3}},
                        Case{"over the mesh's edge", {10, 8, 0}, {0, 1}, true, {10, 9.75f}},
                        Case{"with no facing", {10, 3, 0}, {nan, nan}, false, {10, 3}}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    Hero& caster = worlds.SpawnHero(c.from);
    Skill blink(&SkillData::Skill("Shadow Step"), worlds.serverWorld.Get<engine::NetworkTime>().time());
    blink.level = 1;
    caster.skills.Add(blink);
    worlds.Step();
    caster.lookDirection = c.facing;
    caster.currentSkill = 0;
    // The cast ends through the entity and not through a bare Apply, so its mana cost of 25 is
    // part of the check.
    caster.FinishCastSkill(caster.skills[0]);

    const Vector3 at = caster.transform().position();
    EXPECT_NEAR(at.x, c.landing.x, 0.1f);
    EXPECT_NEAR(at.y, c.landing.y, 0.1f);
    EXPECT_EQ(caster.mana(), c.blinks ? 75 : 100) << "a failed blink costs nothing";
    EXPECT_EQ(Count<OneTimeTargetSkillEffect>(worlds.serverWorld), c.blinks ? 1u : 0u);
  }
}

TEST(BuffHealSkillTest, ACasterWithoutANavigationAgentCannotBlink) {
  SkillWorlds worlds;
  Wolf& wolf = worlds.SpawnWolf({10, 3, 0});
  // The wolf has a valid facing, so a missing direction cannot be the reason for the refusal.
  wolf.lookDirection = {1, 0};
  EXPECT_FALSE(SkillData::Skill("Shadow Step").Apply(wolf, 1, nullptr));
  EXPECT_EQ(wolf.transform().position(), Vector3(10, 3, 0));
}

TEST(BuffHealSkillTest, OpeningAChestTakesAPlayerAndTheFirstClosedChestInReachThatNeedsTheCast) {
  struct Case {
    const char* what;
    bool playerCaster;
    Vector3 castChestAt;
    bool castChestDead;
    bool opens;
  };
  for (const Case& c : {Case{"within reach", true, {4.2f, 5, 0}, false, true},
                        Case{"a monster", false, {4.2f, 5, 0}, false, false},
                        Case{"out of reach", true, {8, 5, 0}, false, false},
                        Case{"already open", true, {4.2f, 5, 0}, true, false}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    Entity& caster = c.playerCaster ? static_cast<Entity&>(worlds.SpawnHero({5, 5, 0}))
                                    : static_cast<Entity&>(worlds.SpawnWolf({5, 5, 0}));
    // In the case within reach both chests are 0.8 units from the caster, so distance cannot
    // decide between them; needCast does.
    Chest& direct = worlds.Spawn<Chest>("Templates/Chest", {5.8f, 5, 0});
    direct.needCast = false;
    Chest& cast = worlds.Spawn<Chest>("Templates/Chest", c.castChestAt);
    if (c.castChestDead) cast.health(0);
    worlds.Step();

    EXPECT_EQ(SkillData::Skill("Open Chest").Apply(caster, 1, nullptr), c.opens);
    EXPECT_EQ(cast.health(), c.opens || c.castChestDead ? 0 : cast.healthMax());
    // A chest already at zero health keeps killerNetID 0, since this cast did not open it.
    EXPECT_EQ(cast.killerNetID, c.opens ? caster.netId() : 0u);
    EXPECT_GT(direct.health(), 0) << "it opens without the cast";
  }
}

}  // namespace
}  // namespace kv
