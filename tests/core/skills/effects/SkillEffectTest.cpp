/*
 * Follows skill effects from their creation on the server to their copies on the client and to
 * their end: the bytes they send, the target they follow, the damage they deal and what makes them
 * stop. An effect is made with Create, given its values and then spawned, while Show and Give
 * start one in a single call. Hits are read from the recording caster. Effects and entities can
 * vanish during a step, so the tests hold an engine::Ref or count objects where one may be gone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/skills/BuffSkill.h"
#include "core/skills/effects/BuffSkillEffect.h"
#include "core/skills/effects/GroundDamageSkillEffect.h"
#include "core/skills/effects/OneTimeTargetSkillEffect.h"
#include "core/skills/effects/ProjectileSkillEffect.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "net/NetworkWriter.h"
#include "physics/BoxCollider2D.h"
#include "tests/core/skills/SkillWorld.h"

namespace kv {
namespace {

using engine::Vector3;
using test::Count;
using test::Hero;
using test::SkillData;
using test::SkillWorlds;
using test::Wolf;

// The template comes from the resource folder that SkillWorlds sets up, so a SkillWorlds must
// exist before this is called.
const engine::Template& Effect(const std::string& name) {
  return *engine::Resources::Load<engine::Template>("Templates/Effects/" + name);
}

std::vector<std::uint8_t> Bytes(const engine::NetworkWriter& writer) {
  return {writer.bytes().begin(), writer.bytes().end()};
}

TEST(SkillEffectTest, TargetCasterAndBuffNameTravelUnderTheMasksOneTwoAndFour) {
  SkillWorlds worlds;
  Wolf& caster = worlds.SpawnWolf({5, 5, 0});
  Wolf& bearer = worlds.SpawnWolf({6, 5, 0});
  // The effect is created without a target or caster and its dirty bits are cleared, so that each
  // setter can be seen to add its own bit: 1, then 1 + 2 = 3, then 3 + 4 = 7.
  auto* effect = SkillEffect::Create<BuffSkillEffect>(Effect("Buff Aura"), worlds.serverWorld, {}, nullptr, nullptr);
  ASSERT_NE(effect, nullptr);
  effect->ClearAllDirtyBits();
  effect->target(&bearer);
  EXPECT_EQ(effect->syncVarDirtyBits(), 1u);
  effect->caster(&caster);
  EXPECT_EQ(effect->syncVarDirtyBits(), 3u);
  effect->buffName = "Quick Feet";
  EXPECT_EQ(effect->syncVarDirtyBits(), 7u);

  engine::NetworkWriter delta, expectedDelta;
  EXPECT_TRUE(effect->OnSerialize(delta, false));
  // The full mask 7 is written twice, once by the base class before its two net ids and once by
  // the derived class before its string. The initial state further down carries no mask, as it
  // holds all the fields anyway.
  expectedDelta.WriteUInt64(7);
  expectedDelta.WriteUInt32(bearer.netId());
  expectedDelta.WriteUInt32(caster.netId());
  expectedDelta.WriteUInt64(7);
  expectedDelta.WriteString(std::string_view("Quick Feet"));
  EXPECT_EQ(Bytes(delta), Bytes(expectedDelta)) << "the base part, then the buff's own";

  engine::NetworkWriter initial, expectedInitial;
  effect->OnSerialize(initial, true);
  expectedInitial.WriteUInt32(bearer.netId());
  expectedInitial.WriteUInt32(caster.netId());
  expectedInitial.WriteString(std::string_view("Quick Feet"));
  EXPECT_EQ(Bytes(initial), Bytes(expectedInitial));

  effect->ClearAllDirtyBits();
  effect->target(&bearer);
  EXPECT_EQ(effect->syncVarDirtyBits(), 0u) << "the same entity again";
  effect->target(nullptr);
  EXPECT_EQ(effect->target(), nullptr);
  EXPECT_EQ(effect->syncVarDirtyBits(), 1u);
}

TEST(SkillEffectTest, AFlashFollowsItsTargetOnEveryClientAndEndsAfterItsTimeOrWithItsTarget) {
  for (const bool targetGoes : {false, true}) {
    SCOPED_TRACE(targetGoes ? "the target is removed" : "the time runs out");
    SkillWorlds worlds;
    Wolf& wolf = worlds.SpawnWolf({5, 5, 0});
    worlds.Step();
    OneTimeTargetSkillEffect::Show(&Effect("Hit Flash"), wolf, wolf);
    worlds.Step();
    ASSERT_EQ(Count<OneTimeTargetSkillEffect>(worlds.clientWorld), 1u);
    auto* copy = worlds.clientWorld.FindObjectOfType<OneTimeTargetSkillEffect>();
    Wolf* wolfCopy = worlds.Copy<Wolf>(wolf);
    ASSERT_NE(wolfCopy, nullptr);
    EXPECT_EQ(copy->target(), wolfCopy);
    EXPECT_EQ(copy->caster(), wolfCopy);
    // Only the client's wolf is moved. The effect's copy goes to (7, 6) with it, which shows that
    // it follows the target's local copy and not a position sent by the server.
    wolfCopy->transform().position({7, 6, 0});
    worlds.Step();
    EXPECT_EQ(copy->transform().position(), Vector3(7, 6, 0)) << "on the centre of the target's collider";

    if (targetGoes) {
      worlds.server().Destroy(wolf.sceneObject());
      worlds.Step();
      EXPECT_EQ(Count<OneTimeTargetSkillEffect>(worlds.serverWorld), 0u) << "at once, before its time";
    } else {
      // Two frames have passed since Show, so this brings the age to 0.4 s, just short of the
      // flash's 0.5 s. The next 0.3 s bring it to 0.7 s, past the end.
      worlds.StepSeconds(0.2);
      EXPECT_EQ(Count<OneTimeTargetSkillEffect>(worlds.serverWorld), 1u) << "0.5 s";
      worlds.StepSeconds(0.3);
      EXPECT_EQ(Count<OneTimeTargetSkillEffect>(worlds.serverWorld), 0u);
    }
    worlds.Step();
    EXPECT_EQ(Count<OneTimeTargetSkillEffect>(worlds.clientWorld), 0u) << "the server's destruction reaches the client";
  }
}

TEST(SkillEffectTest, ABuffEffectLastsWhileItsBuffDoesAndARefreshReplacesIt) {
  SkillWorlds worlds;
  Hero& caster = worlds.SpawnHero({5, 5, 0});
  Wolf& bearer = worlds.SpawnWolf({6, 5, 0});
  const auto& quickFeet = dynamic_cast<const BuffSkill&>(SkillData::Skill("Quick Feet"));
  quickFeet.Give(caster, bearer, 1);
  worlds.Step();
  // The reference turns false once the effect is destroyed, so it can still be asked after the
  // refresh, when a plain pointer would dangle.
  const engine::Ref<BuffSkillEffect> first = worlds.serverWorld.FindObjectOfType<BuffSkillEffect>();
  ASSERT_TRUE(first);
  auto* copy = worlds.clientWorld.FindObjectOfType<BuffSkillEffect>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->buffName.get(), "Quick Feet");
  EXPECT_EQ(copy->target(), worlds.Copy<Wolf>(bearer));
  EXPECT_EQ(copy->caster(), worlds.Copy<Hero>(caster));
  worlds.StepSeconds(1);
  EXPECT_TRUE(first) << "the buff goes on";

  quickFeet.Give(caster, bearer, 1);
  worlds.Step();
  EXPECT_FALSE(first) << "the refreshed buff ends the old effect";
  // The count is needed beside the check on the old effect: ending both effects would satisfy that
  // check too, and so would a refresh that created none.
  ASSERT_EQ(Count<BuffSkillEffect>(worlds.serverWorld), 1u) << "and keeps the new one";
  worlds.StepSeconds(1);
  EXPECT_EQ(Count<BuffSkillEffect>(worlds.serverWorld), 1u);
  EXPECT_EQ(Count<BuffSkillEffect>(worlds.clientWorld), 1u);

  bearer.RemoveBuff("Quick Feet");
  worlds.Step(2);
  EXPECT_EQ(Count<BuffSkillEffect>(worlds.serverWorld), 0u);
  EXPECT_EQ(Count<BuffSkillEffect>(worlds.clientWorld), 0u);
}

TEST(SkillEffectTest, AZoneHurtsOncePerSecondEachLivingThingItsCasterMayAttackInSight) {
  struct Case {
    const char* what;
    float time;
    bool casterLeaves;
    std::size_t ticks;
  };
  for (const Case& c : {Case{"3.5 s: ticks at 1, 2 and 3 s", 3.5f, false, 3},
                        Case{"0.85 s: it ends in the frame of its first tick", 0.85f, false, 0},
                        Case{"its caster gone: no one is hurt", 3.5f, true, 0}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    // All three wolves are placed for a range of 2.5: the victim is 1.5 units from the caster and
    // the sheltered one 2.4, so distance alone would let both be hurt. Only the wall between x
    // 13.5 and 14.5 keeps the second one out.
    Wolf& caster = worlds.SpawnWolf({12.8f, 3, 0});
    Wolf& victim = worlds.SpawnWolf({12.8f, 4.5f, 0});
    // The tail gives the victim a second collider inside the zone. A zone that dealt damage for
    // each collider it finds, and not for each living thing, would hit twice a tick.
    engine::SceneObject& tail = worlds.serverWorld.CreateObject("tail", &victim.transform());
    tail.AddComponent<engine::BoxCollider2D>().size({0.5f, 0.5f});
    Wolf& sheltered = worlds.SpawnWolf({15.2f, 3, 0});
    worlds.Step();

    auto* zone = SkillEffect::Create<GroundDamageSkillEffect>(Effect("Whirlwind Zone"), worlds.serverWorld,
                                                              caster.transform().position(), &caster, nullptr);
    ASSERT_NE(zone, nullptr);
    // The values are set between Create and Spawn, so the zone has them before its first frame.
    // The stun values are left alone to show that they come from the template.
    zone->damage = 30;
    zone->range = 2.5f;
    zone->time = c.time;
    zone->Spawn();
    // The zone is spawned while its caster still exists; the caster goes before the first step, so
    // no tick can find it.
    if (c.casterLeaves) worlds.server().Destroy(caster.sceneObject());
    worlds.Step();
    EXPECT_EQ(Count<GroundDamageSkillEffect>(worlds.clientWorld), 1u);
    worlds.StepSeconds(c.time + 0.3);
    EXPECT_EQ(Count<GroundDamageSkillEffect>(worlds.serverWorld), 0u) << "ended";

    EXPECT_EQ(sheltered.health(), sheltered.healthMax()) << "behind the wall";
    // In this case the caster is destroyed and its recorded hits went with it, so the loop must
    // continue before they are read.
    if (c.casterLeaves) {
      EXPECT_EQ(victim.health(), victim.healthMax());
      continue;
    }
    ASSERT_EQ(caster.hits.size(), c.ticks) << "one hit a tick, though the victim has two colliders";
    for (const test::DealtHit& hit : caster.hits) {
      EXPECT_EQ(hit.victim, &victim);
      EXPECT_EQ(hit.amount, 30);
      EXPECT_FLOAT_EQ(hit.stunChance, 0.05f) << "from the zone's template";
      EXPECT_FLOAT_EQ(hit.stunTime, 0.5f);
      EXPECT_FALSE(hit.fromDot || hit.fromPctDamage);
    }
  }
}

// One server frame of exactly one fixed step (0.02 s).
void FixedStep(SkillWorlds& worlds) {
  // The extra 0.001 s keeps rounding from leaving the frame short of a full 0.02 s step, and is
  // small enough that a few calls do not gather a second one. The client is not stepped here.
  worlds.clock.Advance(0.021);
  worlds.serverWorld.Step();
}

TEST(SkillEffectTest, AProjectileFliesSpeedTimesTheStepAndHitsOnArrival) {
  SkillWorlds worlds;
  Hero& caster = worlds.SpawnHero({5, 5, 0});
  Wolf& target = worlds.SpawnWolf({6.5f, 5, 0});
  // This frame of 0.1 s covers five fixed steps, in which a bolt would fly 2.5 units and pass the
  // target. It therefore has to come before the bolt is created.
  worlds.Step();
  auto* bolt = SkillEffect::Create<ProjectileSkillEffect>(Effect("Magic Bolt"), worlds.serverWorld, {5.5f, 5, 0},
                                                          &caster, &target);
  ASSERT_NE(bolt, nullptr);
  bolt->damage = 7;
  bolt->Spawn();
  // The bolt is destroyed on arrival, so from here on it is watched through a reference that
  // notices this.
  const engine::Ref<ProjectileSkillEffect> flying = bolt;

  FixedStep(worlds);
  ASSERT_TRUE(flying);
  EXPECT_EQ(flying->transform().position(), Vector3(6, 5, 0)) << "25 units a second for 0.02 s";
  EXPECT_TRUE(caster.hits.empty());
  // The bolt covers 0.5 units a step, from 5.5 to 6 and now to 6.5, where the target stands. Its
  // own damage of 7 comes on top of the caster's.
  FixedStep(worlds);
  ASSERT_EQ(caster.hits.size(), 1u) << "arrived on the second step";
  EXPECT_EQ(caster.hits[0].victim, &target);
  EXPECT_EQ(caster.hits[0].amount, caster.damage() + 7);
  EXPECT_FALSE(flying);
}

TEST(SkillEffectTest, AProjectileWhoseTargetOrCasterIsGoneOrDeadEndsWithoutDamage) {
  struct Case {
    const char* what;
    bool removeTarget;
    bool removeCaster;
    bool killTarget;
  };
  for (const Case& c : {Case{"the target is removed", true, false, false},
                        Case{"the caster is removed", false, true, false},
                        Case{"the target has just died", false, false, true}}) {
    SCOPED_TRACE(c.what);
    SkillWorlds worlds;
    Hero& caster = worlds.SpawnHero({5, 5, 0});
    // The target is 3.5 units from the bolt's start, seven steps away. One step is flown before
    // the change, so the bolt is in the air when its target or caster goes.
    Wolf& target = worlds.SpawnWolf({9, 5, 0});
    worlds.Step();
    auto* bolt = SkillEffect::Create<ProjectileSkillEffect>(Effect("Magic Bolt"), worlds.serverWorld,
                                                            {5.5f, 5, 0}, &caster, &target);
    ASSERT_NE(bolt, nullptr);
    bolt->Spawn();
    const engine::Ref<ProjectileSkillEffect> flying = bolt;
    FixedStep(worlds);
    ASSERT_TRUE(flying);
    if (c.removeTarget) worlds.server().Destroy(target.sceneObject());
    if (c.removeCaster) worlds.server().Destroy(caster.sceneObject());
    // Setting the health directly kills the wolf without a recorded hit, so a hit found later
    // could only come from the bolt. Unlike the removed target, the dead wolf is still there to be
    // read.
    if (c.killTarget) target.health(0);
    // Twenty steps are far more than the six still to fly, so a bolt that ignored the change would
    // arrive and show up as a hit. The loop stops as soon as the bolt is gone.
    for (int step = 0; step < 20 && flying; ++step) FixedStep(worlds);
    EXPECT_FALSE(flying);
    // A destroyed entity must not be read any more, so the hits are checked only while the caster
    // exists, and the health below only while the target does.
    if (!c.removeCaster) {
      EXPECT_TRUE(caster.hits.empty());
    }
    if (!c.removeTarget) {
      EXPECT_EQ(target.health(), c.killTarget ? 0 : target.healthMax());
    }
    // The client has not been stepped since the bolt was spawned, so this one step has to leave it
    // without a bolt even though both its start and its end fall in between.
    worlds.Step();
    EXPECT_EQ(Count<ProjectileSkillEffect>(worlds.clientWorld), 0u);
  }
}

}  // namespace
}  // namespace kv
