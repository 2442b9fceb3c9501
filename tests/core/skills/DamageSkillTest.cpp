/*
 * Casts damage skills in a server world with a client world beside it and checks the amounts, the
 * victims and what a cast spends. Dealt damage is read from the hits list of the casting hero,
 * which records victim, amount, stun and origin. Tests spawn entities, usually Step, then call
 * Apply directly; where the end of a whole cast matters they go through Learn and FinishCast, in
 * that order. Effects stand in the server's world right after the cast and in the client's after a
 * further Step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/skills/effects/BuffSkillEffect.h"
#include "core/skills/effects/GroundDamageSkillEffect.h"
#include "core/items/Item.h"
#include "core/skills/effects/OneTimeTargetSkillEffect.h"
#include "core/skills/effects/ProjectileSkillEffect.h"
#include "core/items/ScriptableItem.h"
#include "core/skills/TargetDamageSkill.h"
#include "engine/scene/Layers.h"
#include "engine/runtime/Log.h"
#include "net/NetworkTime.h"
#include "physics/BoxCollider2D.h"
#include "tests/core/skills/SkillWorld.h"

namespace kv {
namespace {

using engine::Vector2;
using engine::Vector3;
using test::Count;
using test::Hero;
using test::SkillData;
using test::SkillWorlds;
using test::Wolf;

// A set drops repeats, so a victim hit twice would go unnoticed here; the slash test therefore
// also compares the number of hits.
std::set<const Entity*> Victims(const std::vector<test::DealtHit>& hits) {
  std::set<const Entity*> victims;
  for (const test::DealtHit& hit : hits) victims.insert(hit.victim);
  return victims;
}

// A second collider on the entity, so that an area touches it twice.
void AddTail(SkillWorlds& worlds, Entity& entity) {
  engine::SceneObject& tail = worlds.serverWorld.CreateObject("tail", &entity.transform());
  tail.AddComponent<engine::BoxCollider2D>().size({0.5f, 0.5f});
}

// The skill learned at level 1 by the caster, for casts through the entity.
Skill Learn(Entity& caster, const std::string& name) {
  Skill skill(&SkillData::Skill(name), caster.world().Get<engine::NetworkTime>().time());
  skill.level = 1;
  // Appended at the end, so it lands at index 0, where FinishCast looks, if the caster had no
  // skills before.
  caster.skills.Add(skill);
  return skill;
}

// Ends the cast of the caster's first skill as the state machines do.
void FinishCast(Entity& caster) {
  // The index must point at the finished skill during the call; setting it back to -1 leaves the
  // caster with no current skill.
  caster.currentSkill = 0;
  caster.FinishCastSkill(caster.skills[0]);
  caster.currentSkill = -1;
}

TEST(DamageSkillTest, TheDamageOfASkillGrowsWithStrengthAndAPlayersSwordTraining) {
  SkillWorlds worlds;
  TargetDamageSkill skill;
  // The first number holds at level 1 and the second is added per further level, so level 2 gives
  // 20 + 5 = 25 damage and 0.5 + 0.1 = 0.6 per strength point.
  skill.damage = {20, 5};
  skill.damageStrenghtPct = {0.5f, 0.1f};
  Wolf& wolf = worlds.SpawnWolf({1, 1, 0});
  Hero& untrained = worlds.SpawnHero({3, 1, 0});
  Hero& swordsman = worlds.SpawnHero({5, 1, 0});
  for (Entity* caster : std::vector<Entity*>{&wolf, &untrained, &swordsman}) caster->_strenght = {10, 0};
  swordsman.skillLevelList().Add(10);  // Sword at 10: strength 13, and the factor 1.3 again
  // Level 2: 25 + 0.6 per strength point.
  EXPECT_EQ(skill.CalculateDamageSkill(2, wolf), 31);
  EXPECT_EQ(skill.CalculateDamageSkill(2, untrained), 31);
  EXPECT_EQ(skill.CalculateDamageSkill(2, swordsman), 42);  // 1.3 * (25 + 7.8) = 42.64
}

// The limit of Execute includes 30 percent itself. A target 3 units away is refused even at 10
// percent, and Normal Attack passes with no target, where Execute does not.
TEST(DamageSkillTest, ASingleTargetSkillRefusesATargetAboveItsHealthLimit) {
  struct Case {
    const char* skill;
    bool withTarget;
    float distance;
    int healthPct;
    bool passes;
  };
  for (const Case& c : {Case{"Execute", true, 1.5f, 31, false}, Case{"Execute", true, 1.5f, 30, true},
                        Case{"Execute", true, 3, 10, false}, Case{"Execute", false, 0, 0, false},
                        Case{"Normal Attack (Warrior)", true, 1.5f, 31, true},
                        Case{"Normal Attack (Warrior)", false, 0, 0, true}}) {
    SCOPED_TRACE(std::string(c.skill) + " at " + std::to_string(c.healthPct) + "%, " + std::to_string(c.distance));
    SkillWorlds worlds;
    Wolf& caster = worlds.SpawnWolf({5, 5, 0});
    Wolf& target = worlds.SpawnWolf({5 + c.distance, 5, 0});
    target.health(c.healthPct);
    if (c.withTarget) caster.target(&target);
    const ScriptableSkill& skill = SkillData::Skill(c.skill);
    EXPECT_EQ(skill.CheckTarget(caster), c.passes);
    // Apply succeeds even where CheckTarget refused, so the check must run before it; the target's
    // health stays put here either way.
    EXPECT_TRUE(skill.Apply(caster, 1, nullptr)) << "the game server resolves the hit";
    EXPECT_EQ(target.health(), c.healthPct);
  }
}

// A player needs no target: the destination is its position plus the facing, (5, 5) + (1, 0). A
// wolf measures between edges: bodies 1 unit wide at 5 and 7 leave a gap of 1, and the destination
// is the target's near edge at 6.5. At 8 the gap is 2 and out of reach, though the destination is
// still filled in. With no target it is the caster's own place.
TEST(DamageSkillTest, TheSingleTargetReachLetsPlayersWalkAndOthersReachTheirTargetsEdge) {
  struct Case {
    const char* what;
    bool player;
    bool withTarget;
    float targetX;
    bool inReach;
    Vector2 destination;
  };
  for (const Case& c : {Case{"a player, a step ahead", true, false, 0, true, {6, 5}},
                        Case{"a target 1 unit from edge to edge", false, true, 7, true, {6.5f, 5}},
                        Case{"a target 2 units from edge to edge", false, true, 8, false, {7.5f, 5}},
                        Case{"no target", false, false, 0, false, {5, 5}}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    Entity& caster = c.player ? static_cast<Entity&>(worlds.SpawnHero({5, 5, 0}))
                              : static_cast<Entity&>(worlds.SpawnWolf({5, 5, 0}));
    caster.lookDirection = {1, 0};
    if (c.withTarget) caster.target(&worlds.SpawnWolf({c.targetX, 5, 0}));
    worlds.Step();
    Vector2 destination;
    EXPECT_EQ(SkillData::Skill("Normal Attack (Warrior)").CheckDistance(caster, 1, destination), c.inReach);
    EXPECT_EQ(destination, c.destination);
  }
}

TEST(DamageSkillTest, AnAreaHitsEachAttackableLivingThingInSightOnce) {
  struct Case {
    const char* skill;
    bool fromPctDamage;
    float stunChance;
    float stunTime;
  };
  for (const Case& c : {Case{"Whirlwind", false, 0.1f, 1.0f}, Case{"Quake", true, 0.5f, 2.0f}}) {
    SCOPED_TRACE(c.skill);
    SkillWorlds worlds;
    Hero& caster = worlds.SpawnHero({12.5f, 3, 0});
    Wolf& near = worlds.SpawnWolf({12.5f, 4.5f, 0});
    // 10 percent of 1234 is 123.4, so the share also shows its truncation to 123.
    near._healthMax = {1234, 0};
    near.health(1234);
    AddTail(worlds, near);
    worlds.SpawnWolf({15, 3, 0});  // behind the wall
    // Alive and just 1.5 units away, but its layer takes it out of what the area hits.
    worlds.SpawnWolf({11, 3, 0}).sceneObject().layer(engine::Layers::NameToLayer("GuildFlag"));
    worlds.SpawnWolf({12.5f, 1.5f, 0}).health(0);
    worlds.SpawnHero({11, 4, 0});  // a player the caster may not attack
    worlds.SpawnWolf({12.5f, 7, 0});  // out of range
    worlds.Step();

    EXPECT_TRUE(SkillData::Skill(c.skill).Apply(caster, 1, nullptr));
    ASSERT_EQ(caster.hits.size(), 1u);
    const test::DealtHit& hit = caster.hits[0];
    EXPECT_EQ(hit.victim, &near);
    EXPECT_EQ(hit.amount, c.fromPctDamage ? 123 : caster.damage() + 25) << "10 % of 1234, or damage + skill damage";
    EXPECT_EQ(hit.fromPctDamage, c.fromPctDamage);
    EXPECT_FALSE(hit.fromDot);
    EXPECT_FLOAT_EQ(hit.stunChance, c.stunChance);
    EXPECT_FLOAT_EQ(hit.stunTime, c.stunTime);
  }
}

TEST(DamageSkillTest, AnAreaFlashesOnItsCasterAndLeavesAZoneThatFollowsIt) {
  SkillWorlds worlds;
  Hero& caster = worlds.SpawnHero({5, 5, 0});
  worlds.Step();
  EXPECT_TRUE(SkillData::Skill("Whirlwind").Apply(caster, 2, nullptr)) << "also when nothing was hit";

  auto* zone = worlds.serverWorld.FindObjectOfType<GroundDamageSkillEffect>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->caster(), &caster);
  EXPECT_EQ(zone->target(), &caster) << "it follows its caster";
  // Level 2 adds 33 where the level 1 hit in the area test added 25.
  EXPECT_EQ(zone->damage, caster.damage() + 33);
  EXPECT_FLOAT_EQ(zone->range, 2.75f);
  EXPECT_FLOAT_EQ(zone->time, 3.5f);
  EXPECT_EQ(zone->skillLevel, 2);
  auto* flash = worlds.serverWorld.FindObjectOfType<OneTimeTargetSkillEffect>();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->target(), &caster);
  worlds.Step();
  EXPECT_EQ(Count<GroundDamageSkillEffect>(worlds.clientWorld), 1u);
  EXPECT_EQ(Count<OneTimeTargetSkillEffect>(worlds.clientWorld), 1u);
}

// Facing right from (12.5, 3), the square is centred at (13.5, 3) and covers x 11.75 to 15.25 and
// y 1.25 to 4.75. The facing is reduced to its direction, so (2, 0) gives the same square. A NaN
// facing leaves it on the caster, with its right side at 14.25.
TEST(DamageSkillTest, ASlashHitsTheSquareInFrontOnceForEachLivingThingThroughWalls) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vector2 facing;
    bool hitsBehindWall;
    bool hitsTwoColliders;
  };
  // Range 3: a square of 3.5 centred 1 unit ahead.
  for (const Case& c : {Case{"right", {1, 0}, true, true}, Case{"right, twice as long", {2, 0}, true, true},
                        Case{"no facing: the square is centred on the caster", {nan, 0}, false, true},
                        Case{"down: no one", {0, -1}, false, false}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    Hero& caster = worlds.SpawnHero({12.5f, 3, 0});
    // Its body starts at x 14.4: inside the square that ends at 15.25, outside the one that ends
    // at 14.25.
    Wolf& behindWall = worlds.SpawnWolf({14.9f, 3, 0});
    // Its lower edge is at 3.9; facing down, the square reaches up to 3.75 and misses it.
    Wolf& twoColliders = worlds.SpawnWolf({13, 4.4f, 0});
    AddTail(worlds, twoColliders);
    worlds.SpawnWolf({10.2f, 3, 0});   // behind the caster
    worlds.SpawnWolf({12.5f, 6.5f, 0});  // beside the square
    worlds.SpawnHero({13, 2, 0});      // a player the caster may not attack
    worlds.Step();
    caster.lookDirection = c.facing;

    std::set<const Entity*> expected;
    if (c.hitsBehindWall) expected.insert(&behindWall);
    if (c.hitsTwoColliders) expected.insert(&twoColliders);
    // Unlike the area skill, a slash that hits no one fails.
    EXPECT_EQ(SkillData::Skill("Cleave").Apply(caster, 1, nullptr), !expected.empty());
    EXPECT_EQ(Victims(caster.hits), expected);
    EXPECT_EQ(caster.hits.size(), expected.size()) << "each once";
    for (const test::DealtHit& hit : caster.hits) {
      EXPECT_EQ(hit.amount, caster.damage() + 18);
      EXPECT_EQ(hit.stunChance, 0);
    }
  }
}

// Equips the hero's first four slots: a weapon (or none) in slot 1, arrows (or none) in `arrowSlot`.
void Equip(Hero& hero, const char* weapon, int arrowSlot, int arrows = 3) {
  // Expects an empty equipment list, so that the four empty slots get the indices 0 to 3. An
  // arrowSlot of 1 would replace the weapon.
  for (int slot = 0; slot < 4; ++slot) hero.equipment.Add({});
  const auto item = [](const char* name) { return Item(ScriptableItem::Get(Extensions::GetStableHashCode(name))); };
  if (weapon) hero.equipment.Set(1, ItemSlot(item(weapon), 1));
  if (arrowSlot >= 0) hero.equipment.Set(arrowSlot, ItemSlot(item("Arrow"), arrows));
}

// One skill is checked with both weapons, so the need for arrows comes from the weapon and not
// from the skill. The arrows may lie in the first or the last slot; their place is not fixed.
TEST(DamageSkillTest, AProjectileSkillNeedsItsWeaponAndTheAmmunitionTheWeaponNames) {
  struct Case {
    const char* what;
    const char* weapon;
    int arrowSlot;
    bool passes;
  };
  for (const Case& c : {Case{"no weapon", nullptr, 0, false}, Case{"a bow without arrows", "Hunting Bow", -1, false},
                        Case{"a bow, arrows in the first slot", "Hunting Bow", 0, true},
                        Case{"a bow, arrows in the last slot", "Hunting Bow", 3, true},
                        Case{"a staff needs no ammunition", "Oak Staff", -1, true}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    Hero& hero = worlds.SpawnHero({5, 5, 0});
    Equip(hero, c.weapon, c.arrowSlot);
    EXPECT_EQ(SkillData::Skill("Normal Attack (Rogue)").CheckSelf(hero, 1), c.passes);
  }
}

TEST(DamageSkillTest, EachShotUsesOneArrowAndItsProjectileHitsOnEveryClientsEyes) {
  SkillWorlds worlds;
  Hero& archer = worlds.SpawnHero({5, 5, 0});
  Wolf& target = worlds.SpawnWolf({8, 5, 0});
  Equip(archer, "Hunting Bow", 0, 2);
  archer.target(&target);
  Learn(archer, "Normal Attack (Rogue)");
  worlds.Step();

  FinishCast(archer);
  // The arrow is taken when the cast ends, before the projectile reaches anything.
  EXPECT_EQ(archer.equipment[0].amount, 1);
  auto* arrow = worlds.serverWorld.FindObjectOfType<ProjectileSkillEffect>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->transform().position(), Vector3(5.5f, 5, 0)) << "from the effect mount";
  EXPECT_EQ(arrow->target(), &target);
  EXPECT_EQ(arrow->damage, 8);
  worlds.Step();
  EXPECT_EQ(Count<ProjectileSkillEffect>(worlds.clientWorld), 1u);
  // Half a second is enough for the 2.5 units from mount to target; after the hit both worlds must
  // have dropped the projectile.
  worlds.StepSeconds(0.5);
  ASSERT_EQ(archer.hits.size(), 1u);
  EXPECT_EQ(archer.hits[0].amount, archer.damage() + 8);
  EXPECT_EQ(Count<ProjectileSkillEffect>(worlds.serverWorld), 0u);
  EXPECT_EQ(Count<ProjectileSkillEffect>(worlds.clientWorld), 0u);

  // Resets the cooldown so that the first shot cannot hold up the second. The entry is copied,
  // changed and put back at its index through Set.
  archer.skills.Set(0, [&] {
    Skill ready = archer.skills[0];
    ready.cooldownEnd = 0;
    return ready;
  }());
  FinishCast(archer);
  EXPECT_EQ(archer.equipment[0].amount, 0) << "the last arrow: the slot is empty";
  EXPECT_FALSE(SkillData::Skill("Normal Attack (Rogue)").CheckSelf(archer, 1));
}

TEST(DamageSkillTest, AProjectileSkillThatCannotShootUsesNothingAndFails) {
  struct Case {
    const char* what;
    const char* skill;
    bool withTarget;
    const char* warning;
  };
  for (const Case& c : {Case{"no projectile template", "Dud", true, "Dud: missing projectile"},
                        Case{"no target", "Normal Attack (Rogue)", false, nullptr}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    Hero& archer = worlds.SpawnHero({5, 5, 0});
    Equip(archer, "Hunting Bow", 0, 2);
    if (c.withTarget) archer.target(&worlds.SpawnWolf({8, 5, 0}));
    engine::LogCapture log;
    // Both failures must come without an arrow spent or a projectile left behind, so the stack
    // stays at 2.
    EXPECT_FALSE(SkillData::Skill(c.skill).Apply(archer, 1, nullptr));
    EXPECT_EQ(archer.equipment[0].amount, 2);
    EXPECT_EQ(Count<ProjectileSkillEffect>(worlds.serverWorld), 0u);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    }
  }
}

// Goes through FinishCast, because mana is compared around the whole end of the cast: a failed
// Apply must leave mana and arrows alone.
TEST(DamageSkillTest, AFailedShotSpendsNoMana) {
  SkillWorlds worlds;
  Hero& archer = worlds.SpawnHero({5, 5, 0});
  Equip(archer, "Hunting Bow", 0, 2);
  archer.target(&worlds.SpawnWolf({8, 5, 0}));
  Learn(archer, "Dud");
  const int mana = archer.mana();
  FinishCast(archer);
  EXPECT_EQ(archer.mana(), mana);
  EXPECT_EQ(archer.equipment[0].amount, 2);
}

// The wolves are 1, 4 and 5.5 units from the caster. A player's target is kept if it is in the
// circle and replaced by the nearest enemy otherwise, while a monster sticks to its target even
// outside the circle and fails without one, although wolves stand near it.
TEST(DamageSkillTest, PoisonDartPoisonsThePlayersTargetInTheCircleElseTheNearestEnemy) {
  struct Case {
    const char* what;
    bool playerCaster;
    int target;  // index of the caster's target among the wolves, -1 for none
    bool withWolves;
    bool succeeds;
    int poisoned;  // index of the wolf that gets the buff, -1 for none
  };
  // The wolves: 0 near the caster, 1 farther in the circle, 2 outside it.
  for (const Case& c : {Case{"the target stands in the circle", true, 1, true, true, 1},
                        Case{"no target: the nearest", true, -1, true, true, 0},
                        Case{"the target stands outside: the nearest", true, 2, true, true, 0},
                        Case{"nothing to attack", true, -1, false, false, -1},
                        Case{"a monster poisons its target wherever it is", false, 2, true, true, 2},
                        Case{"a monster without a target", false, -1, true, true, -1}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    Entity& caster = c.playerCaster ? static_cast<Entity&>(worlds.SpawnHero({5, 5, 0}))
                                    : static_cast<Entity&>(worlds.SpawnWolf({5, 5, 0}));
    caster.lookDirection = {1, 0};
    worlds.SpawnHero({6, 6, 0});  // an ally in the circle
    std::vector<Wolf*> wolves;
    if (c.withWolves)
      for (Vector3 at : {Vector3(6, 5, 0), Vector3(9, 5, 0), Vector3(5, 10.5f, 0)})
        wolves.push_back(&worlds.SpawnWolf(at));
    if (c.target >= 0) caster.target(wolves[static_cast<std::size_t>(c.target)]);
    worlds.Step();

    EXPECT_EQ(SkillData::Skill("Poison Dart").Apply(caster, 1, nullptr), c.succeeds);
    for (std::size_t i = 0; i < wolves.size(); ++i)
      EXPECT_EQ(wolves[i]->GetBuffIndexByName("Poison Dart") != -1, static_cast<int>(i) == c.poisoned) << i;
    if (c.poisoned < 0) continue;
    Wolf& victim = *wolves[static_cast<std::size_t>(c.poisoned)];
    // The caster's target moves to the wolf that was poisoned, even if another was set before.
    EXPECT_EQ(caster.target(), &victim);
    EXPECT_EQ(victim.buffs[0].giverEntity, caster.netId());
    EXPECT_EQ(Count<BuffSkillEffect>(worlds.serverWorld), 1u);
  }
}

// No target is set, so the wolf is picked as the nearest enemy. The ticks show up in the caster's
// own hits, marked fromDot, and not merely as lost health.
TEST(DamageSkillTest, PoisonHurtsEverySecondThroughTheCastersDamage) {
  SkillWorlds worlds;
  Hero& caster = worlds.SpawnHero({5, 5, 0});
  Wolf& victim = worlds.SpawnWolf({6, 5, 0});
  caster.lookDirection = {1, 0};
  worlds.Step();
  ASSERT_TRUE(SkillData::Skill("Poison Dart").Apply(caster, 1, nullptr));
  worlds.StepSeconds(2);
  ASSERT_GE(caster.hits.size(), 1u);
  EXPECT_EQ(caster.hits[0].victim, &victim);
  // 8 plus 0.1 per strength point stays 8 as long as strength is below 10.
  EXPECT_EQ(caster.hits[0].amount, 8) << "8 a second, and 0.1 per point of strength, truncated";
  EXPECT_TRUE(caster.hits[0].fromDot);
}

}  // namespace
}  // namespace kv
