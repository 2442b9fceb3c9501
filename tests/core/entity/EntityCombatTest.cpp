/*
 * Checks server-side combat: how much health a hit takes, its side effects, and who may attack
 * whom. Damage depends on random rolls, so the tests predict the rolls from a seed with a twin
 * generator, set the world's generator to that seed, deal one hit and compare the health lost with
 * the prediction. This holds only while the prediction draws in the same order as the hit.
 * Entities start with flattened stats, so that a test can set just those it is about. The
 * attack-permission tests need no rolls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "connection/NetworkManagerMMO.h"
#include "core/skills/BuffSkill.h"
#include "core/support/Extensions.h"
#include "core/items/Item.h"
#include "core/items/ScriptableItem.h"
#include "core/tables/WholeNumber.h"
#include "events/FootballManager.h"
#include "engine/math/Random.h"
#include "tests/core/entity/EntityWorld.h"
#include "world/Chest.h"
#include "world/GuildFlag.h"
#include "world/Monster.h"
#include "world/Mount.h"
#include "world/Pet.h"
#include "world/Vegetal.h"

namespace kv {
namespace {

// Looked up by the stable hash of the name. Casting to a reference throws std::bad_cast for
// another kind of skill, where a pointer cast would give null.
const BuffSkill& BuffDefinition(const char* name) {
  return dynamic_cast<const BuffSkill&>(ScriptableSkill::Get(Extensions::GetStableHashCode(name)));
}

Item ItemOf(const char* name) { return Item(ScriptableItem::Get(Extensions::GetStableHashCode(name))); }

// The rolls one hit draws, in order, predicted from the seed of the world's generator.
struct Rolls {
  // Fields that were not drawn keep their initial values. The -1 lies below the block chances and
  // would pass for a block, just as an undrawn miss of 0 would pass for a miss, so compare a roll
  // only when it was predicted.
  float block = -1;  // only for a player wearing something in the block slot
  float miss = 0;
  float spread = 0;
  float crit = 0;
  float stun = 0;
};

// A skipped draw moves the later ones forward: the spread is the first draw of a tick, the second
// of a direct hit and the third when a block is rolled too. The two flags must therefore match the
// hit being predicted.
Rolls Predict(std::uint32_t seed, bool blockRoll, bool fromDot) {
  engine::Random twin(seed);
  Rolls rolls;
  if (blockRoll && !fromDot) rolls.block = twin.value();
  if (!fromDot) rolls.miss = twin.value();
  rolls.spread = twin.Range(0.9f, 1.1f);
  if (!fromDot) rolls.crit = twin.value();
  rolls.stun = twin.value();
  return rolls;
}

// A seed whose hit is not a miss against a miss chance of up to 50 %.
std::uint32_t LandingSeed() {
  // Counts up from 1, so repeated calls give the same seed. The prediction has no block roll; for
  // a defender with an item in the block slot, the first draw would be the block and this seed
  // would promise nothing about the miss.
  for (std::uint32_t seed = 1;; ++seed)
    if (Predict(seed, false, false).miss > 0.5f) return seed;
}

class EntityCombatTest : public ::testing::Test {
 protected:
  // A living thing with plain stats: no stamina, agility or defence, plenty of health.
  template <class T>
  T& Make(int level = 1) {
    T& entity = server.Make<T>(level);
    entity._stamina = entity._agility = entity._defense = {0, 0};
    // The pool outlasts loops of 300 hits on one target; a target near death would lose less
    // health than the hit dealt.
    entity._healthMax = {100000, 0};
    entity.health(100000);
    return entity;
  }
  // Health taken from the target by one hit, with the rolls of the seed.
  int Hit(Entity& attacker, Entity& target, int raw, std::uint32_t seed, bool fromDot = false,
          bool fromPctDamage = false) {
    // Seeding comes right before the hit, since a draw in between would shift its rolls. The
    // result is negative when the target gains health, as in the flag repair.
    server.world.random().InitState(seed);
    const int before = target.health();
    attacker.DealDamageAt(&target, raw, 0, 0, fromDot, fromPctDamage);
    return before - target.health();
  }

  test::ServerOnlyWorld server;
};

TEST_F(EntityCombatTest, TheDamageFormulaGivesTheWorkedExamplesBeforeTheSpread) {
  const struct Case {
    const char* what;
    std::function<std::pair<Entity*, Entity*>()> make;
    int raw;
    bool fromPctDamage;
    // Whole damage before the random factor of 0.9 to 1.1. The first two cases fit (100 - 10) *
    // 1.4 = 126: times 0.8 against the higher monster it is 100.8, cut to 100, and times 1.2
    // against the lower one 151.2, cut to 151.
    int beforeSpread;
  } cases[] = {
      {"a player hits a monster 15 levels above",
       [&] {
         Monster& monster = Make<Monster>(45);
         monster._defense = {10, 0};
         return std::pair<Entity*, Entity*>{&Make<Player>(30), &monster};
       },
       100, false, 100},
      {"a player hits a monster 15 levels below",
       [&] {
         Monster& monster = Make<Monster>(45);
         monster._defense = {10, 0};
         return std::pair<Entity*, Entity*>{&Make<Player>(60), &monster};
       },
       100, false, 151},
      {"a gap of 55 levels multiplies by 0", [&] { return std::pair<Entity*, Entity*>{&Make<Player>(1), &Make<Monster>(56)}; },
       100, false, 0},
      {"a monster pays a player's defence twice, then three quarters",
       [&] {
         // 50 raw plus 5 strength, less 2 * 10 for defence, is 35; three quarters of that is
         // 26.25, cut to 26.
         Monster& monster = Make<Monster>();
         monster._strenght = {5, 0};
         Player& player = Make<Player>();
         player._defense = {10, 0};
         return std::pair<Entity*, Entity*>{&monster, &player};
       },
       50, false, 26},
      {"a monster pays another kind's defence one and a half times",
       [&] {
         Monster& monster = Make<Monster>();
         monster._strenght = {5, 0};
         Monster& other = Make<Monster>();
         other._defense = {10, 0};
         return std::pair<Entity*, Entity*>{&monster, &other};
       },
       50, false, 30},
      {"a pet ignores defence",
       [&] {
         Monster& monster = Make<Monster>();
         monster._defense = {1000, 0};
         return std::pair<Entity*, Entity*>{&Make<Pet>(), &monster};
       },
       40, false, 56},
      {"damage from a share of health ignores defence and levels",
       [&] {
         Monster& monster = Make<Monster>(30);
         monster._defense = {50, 0};
         return std::pair<Entity*, Entity*>{&Make<Player>(10), &monster};
       },
       300, true, 300},
      {"a static percent target takes its share of the maximum from anyone",
       [&] {
         Monster& monster = Make<Monster>();
         monster._healthMax = {500, 0};
         monster.health(500);
         monster.getStaticPercentDamage = 0.1f;
         return std::pair<Entity*, Entity*>{&Make<Monster>(), &monster};
       },
       999, false, 50},
  };
  const std::uint32_t seed = LandingSeed();
  const Rolls rolls = Predict(seed, false, false);
  for (const Case& c : cases) {
    auto [attacker, target] = c.make();
    // A landed hit costs at least 1 health, so the gap of 55 levels still expects 1. Truncation
    // comes after the spread: 26 at a spread of 1.05 is 27.3 and expects 27.
    const int expected = std::max(WholeNumber::Truncate<std::int32_t>(rolls.spread * static_cast<float>(c.beforeSpread)), 1);
    EXPECT_EQ(Hit(*attacker, *target, c.raw, seed, false, c.fromPctDamage), expected) << c.what;
  }
}

TEST_F(EntityCombatTest, TheMissChanceIsClampedBetweenOneAndFiftyPercent) {
  Player& nimble = Make<Player>();
  nimble._agility = {20, 0};
  Monster& clumsy = Make<Monster>();  // agility 0 + missMin 5 - 20: 1 %
  Player& slow = Make<Player>();
  Monster& dodger = Make<Monster>();
  dodger._agility = {100, 0};  // 105: 50 %
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    const float roll = Predict(seed, false, false).miss;
    // A landed hit takes at least 1, so zero damage means a miss here. A roll equal to the chance
    // still misses, hence <= and not <.
    EXPECT_EQ(Hit(nimble, clumsy, 10, seed) == 0, roll <= 0.01f) << seed;
    EXPECT_EQ(Hit(slow, dodger, 10, seed) == 0, roll <= 0.5f) << seed;
  }
}

TEST_F(EntityCombatTest, ADamageOverTimeTickNeverMissesAndIsNeverCritical) {
  Player& poisoner = Make<Player>();
  poisoner._criticalChance = {2, 0};
  Monster& dodger = Make<Monster>();
  dodger._agility = {100, 0};
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    const float spread = Predict(seed, false, true).spread;
    // 10 raw * 1.4 is 14 before the spread. Neither the dodger's 50 % miss chance nor the
    // poisoner's critical chance of 200 % changes it.
    EXPECT_EQ(Hit(poisoner, dodger, 10, seed, true), WholeNumber::Truncate<std::int32_t>(spread * 14.0f)) << seed;
  }
  Player& striker = Make<Player>();
  striker._criticalChance = {2, 0};
  const std::uint32_t seed = LandingSeed();
  // The spread is applied and truncated before doubling: at 1.05, 14.7 becomes 14 and then 28, not
  // 29.
  EXPECT_EQ(Hit(striker, Make<Monster>(), 10, seed),
            2 * WholeNumber::Truncate<std::int32_t>(Predict(seed, false, false).spread * 14.0f))
      << "a landed hit under a certain critical chance is doubled";
}

TEST_F(EntityCombatTest, InvincibleAndInsensibleTargetsTakeNothing) {
  server.Step();
  Player& player = Make<Player>();
  Monster& invincible = Make<Monster>();
  invincible.invincible = true;
  EXPECT_EQ(Hit(player, invincible, 100, LandingSeed()), 0);
  Monster& warded = Make<Monster>();
  // This target is protected by a running buff, not by a flag like the invincible one. Only the
  // health loss is stopped: the hit still stamps the combat time.
  warded.AddOrRefreshBuff(Buff(0u, BuffDefinition("Ward"), 1, 0));
  EXPECT_EQ(Hit(player, warded, 100, LandingSeed()), 0);
  EXPECT_EQ(warded.lastCombatTime.get(), server.world.time().unscaledTime) << "the aftermath still runs";
}

TEST_F(EntityCombatTest, TheBlockSlotBlocksByTheItemsBonusReducedByTheAttackersLevel) {
  Player& defender = Make<Player>();
  for (int slot = 0; slot < 18; ++slot) defender.equipment.Add({});
  defender.equipment.Set(17, ItemSlot(ItemOf("Shield"), 1));  // block 0.3 from level 10
  Monster& young = Make<Monster>(30);                            // 30 - 10 = 20: no reduction
  Monster& old = Make<Monster>(50);                              // 20 levels more: 0.3 - 0.2
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    // The worn shield adds a draw ahead of the miss roll, so the prediction must include the
    // block.
    const Rolls rolls = Predict(seed, true, false);
    // Misses are left out because they also take 0 health and could not be told from blocks.
    if (rolls.miss <= 0.04f) continue;  // 4 % to miss the defender: agility 0 + 5 - the monster's 1
    EXPECT_EQ(Hit(young, defender, 100, seed) == 0, rolls.block < 0.3f) << seed;
    EXPECT_EQ(Hit(old, defender, 100, seed) == 0, rolls.block < 0.1f) << seed;
  }
  EXPECT_FLOAT_EQ(defender.criticalChance(), 0.3f) << "the critical term reads the block bonus at the wearer's level";
}

TEST_F(EntityCombatTest, AStunBetweenPlayersIsHalvedAndALongerRunningStunGoesOn) {
  Player& attacker = Make<Player>();
  Player& victim = Make<Player>();
  Monster& monster = Make<Monster>();
  const double now = server.world.time().unscaledTime;
  server.world.random().InitState(LandingSeed());
  attacker.DealDamageAt(&victim, 10, 1, 2, false, false);
  EXPECT_DOUBLE_EQ(victim.stunTimeEnd, now + 1);
  server.world.random().InitState(LandingSeed());
  attacker.DealDamageAt(&monster, 10, 1, 2, false, false);
  EXPECT_DOUBLE_EQ(monster.stunTimeEnd, now + 2);
  // The new stun would end at now + 1, sooner than the running one, and must not shorten it.
  victim.stunTimeEnd = now + 5;
  server.world.random().InitState(LandingSeed());
  attacker.DealDamageAt(&victim, 10, 1, 2, false, false);
  EXPECT_DOUBLE_EQ(victim.stunTimeEnd, now + 5);
}

TEST_F(EntityCombatTest, TheKillingHitCreditsTheKillerOrAPetsOwner) {
  Player& owner = Make<Player>();
  Pet& pet = Make<Pet>();
  pet.owner(&owner);
  Monster& prey = Make<Monster>();
  prey.health(1);
  Hit(pet, prey, 100, LandingSeed());
  EXPECT_EQ(prey.health(), 0);
  // The credit goes to the pet's owner by network id, not to the pet.
  EXPECT_EQ(prey.killerNetID, owner.netId());
  Monster& other = Make<Monster>();
  other.health(1);
  Hit(owner, other, 100, LandingSeed());
  EXPECT_EQ(other.killerNetID, owner.netId());
  Pet& stray = Make<Pet>();
  Monster& third = Make<Monster>();
  third.health(1);
  Hit(stray, third, 100, LandingSeed());
  EXPECT_EQ(third.killerNetID, 0u) << "an ownerless pet credits nobody";
}

TEST_F(EntityCombatTest, AGuildMemberRepairsItsOwnFlag) {
  Player& member = Make<Player>();
  Guild wolves;
  wolves.name = "Wolves";
  member.guild = wolves;
  GuildFlag& flag = Make<GuildFlag>();
  flag.health(1000);
  flag.rewardOwner = "Wolves";
  // The repair restores exactly the raw 30, with neither the spread nor the factor of 1.4 that a
  // damaging hit gets.
  EXPECT_EQ(Hit(member, flag, 30, LandingSeed()), -30);
  flag.rewardOwner = "Bears";
  EXPECT_GT(Hit(member, flag, 30, LandingSeed()), 0);
  Player& loner = Make<Player>();
  flag.rewardOwner = "";
  EXPECT_GT(Hit(loner, flag, 30, LandingSeed()), 0) << "no guild repairs a flag";
}

TEST_F(EntityCombatTest, ChestsAreNeverDamaged) {
  Chest& chest = Make<Chest>();
  EXPECT_EQ(Hit(Make<Player>(), chest, 100, LandingSeed()), 0);
  EXPECT_EQ(chest.lastCombatTime.get(), 0);
}

TEST_F(EntityCombatTest, AHitWhileOpeningAChestQueuesACancelEvenWhenItMisses) {
  Player& opener = Make<Player>();
  opener.skills.Add(Skill(&ScriptableSkill::Get(Extensions::GetStableHashCode("Strike")), 0));
  opener.skills.Add(Skill(&ScriptableSkill::Get(Extensions::GetStableHashCode("OpenChest")), 0));
  opener._state = "CASTING";
  // Index 1 is OpenChest because Strike was added first, so the order of the two Add calls
  // matters.
  opener.currentSkill = 1;
  opener._agility = {100, 0};  // half the hits miss
  // The reverse of LandingSeed: the first seed whose roll is at most 0.5, a miss against the
  // capped 50 % chance.
  std::uint32_t missing = 1;
  while (Predict(missing, false, false).miss > 0.5f) ++missing;
  Monster& monster = Make<Monster>();
  EXPECT_EQ(Hit(monster, opener, 10, missing), 0);
  EXPECT_TRUE(opener.cmdEvents.contains("CancelAction"));

  Player& caster = Make<Player>();  // casting, with no skill of either name
  caster._state = "CASTING";
  Hit(monster, caster, 10, LandingSeed());
  EXPECT_FALSE(caster.cmdEvents.contains("CancelAction")) << "no cast index matches a skill that is not there";
}

TEST_F(EntityCombatTest, ANormalOrCriticalHitThrowsTheRiderOff) {
  Player& rider = Make<Player>();
  Mount& mount = Make<Mount>();
  mount.health(100);
  rider._activeMount = engine::NetworkObjectRef(mount.netId());
  ASSERT_TRUE(rider.IsMounted());
  Player& attacker = Make<Player>();
  rider._agility = {100, 0};
  std::uint32_t missing = 1;
  while (Predict(missing, false, false).miss > 0.5f) ++missing;
  EXPECT_EQ(Hit(attacker, rider, 10, missing), 0);
  // The step gives the world a chance to act on the hit; without it, a rider still mounted would
  // prove little.
  server.Step();
  EXPECT_TRUE(rider.IsMounted()) << "a miss keeps the rider up";
  EXPECT_GT(Hit(attacker, rider, 10, LandingSeed()), 0);
  server.Step();
  EXPECT_FALSE(rider.IsMounted());
}

class EntityCanAttackTest : public EntityCombatTest {
 protected:
  // Past the respawn window, which nothing moves from 0.
  void SetUp() override {
    server.clock.Advance(20);
    server.Step();
  }
  Player& Fighter() {
    Player& player = Make<Player>();
    player.health(100);
    return player;
  }
};

TEST_F(EntityCanAttackTest, TheRulesInTheirOrder) {
  Player& a = Fighter();
  Player& b = Fighter();
  Monster& monster = Make<Monster>();
  EXPECT_FALSE(a.CanAttack(&a)) << "self";
  EXPECT_TRUE(a.CanAttack(&monster));
  EXPECT_FALSE(a.CanAttack(&b)) << "players outside PvP zones";
  // The attacker's zone flag is enough here: b is not marked as being in the zone.
  a.inPvpZone = true;
  EXPECT_TRUE(a.CanAttack(&b));
  for (Entity* untouchable : std::initializer_list<Entity*>{&Make<Mount>(), &Make<Pet>(), &Make<Chest>(), &Make<Vegetal>()})
    EXPECT_FALSE(a.CanAttack(untouchable));
  b.inSafeZone = true;
  EXPECT_FALSE(a.CanAttack(&b)) << "a target in a safe zone";
  b.inSafeZone = false;
  a.inSafeZone = true;
  EXPECT_FALSE(monster.CanAttack(&a)) << "nothing attacks into a safe zone";
}

TEST_F(EntityCanAttackTest, PlayersInThePvpWindowFightEvenInASafeZoneButNeverTheDead) {
  Player& a = Fighter();
  Player& b = Fighter();
  a.inSafeZone = b.inSafeZone = true;
  const double now = server.world.time().unscaledTime;
  // Both carry a fresh PvP time, which outweighs the two safe zone flags.
  a.lastPvpTime = b.lastPvpTime = now;
  EXPECT_TRUE(a.CanAttack(&b));
  b.health(0);
  EXPECT_FALSE(a.CanAttack(&b)) << "the window does not bring the dead back into reach";
  // Alive again, so that the next refusal comes from the elapsed window, with the safe zones back
  // in force, and not from death.
  b.health(100);
  server.clock.Advance(10);
  server.Step();
  EXPECT_FALSE(a.CanAttack(&b)) << "the window lasts 10 s";
}

TEST_F(EntityCanAttackTest, OpenZonesRespectPeaceAndGuildsAndArenasRespectTeams) {
  Player& a = Fighter();
  Player& b = Fighter();
  a.inOpenPvpZone = true;
  EXPECT_TRUE(a.CanAttack(&b));
  // These fields name the buffs that count as peace for a player. Keepsake on the target protects
  // it, and Stone on the attacker stops its own attack; each is removed before the next rule is
  // tried, or it would be the one refusing.
  b.peaceTonic = a.peaceTonic = &BuffDefinition("Haste");
  b.peaceTonicSuper = a.peaceTonicSuper = &BuffDefinition("Stone");
  b.peaceRespawn = &BuffDefinition("Keepsake");
  b.AddOrRefreshBuff(Buff(0u, BuffDefinition("Keepsake"), 1, 0));
  EXPECT_FALSE(a.CanAttack(&b)) << "peace defence";
  b.RemoveBuff("Keepsake");
  a.AddOrRefreshBuff(Buff(0u, BuffDefinition("Stone"), 1, 0));
  EXPECT_FALSE(a.CanAttack(&b)) << "peace attack";
  a.RemoveBuff("Stone");
  Guild wolves;
  wolves.name = "Wolves";
  a.guild = wolves;
  b.guild = wolves;
  EXPECT_FALSE(a.CanAttack(&b)) << "one guild";
  a.inOpenPvpZone = false;
  a.inPvpGuildZone = true;
  EXPECT_FALSE(a.CanAttack(&b)) << "one guild in a guild zone";
  b.guild = Guild{};
  EXPECT_TRUE(a.CanAttack(&b));

  // Starting the component registers it as the network manager's football manager. The assertion
  // makes sure of that before the team checks.
  FootballManager& football = server.world.CreateObject("Football").AddComponent<FootballManager>();
  engine::LifeSteps::Start(football);
  ASSERT_EQ(NetworkManagerMMO::footballManager.get(), &football);
  football.team1.Add(a.netId());
  football.team1.Add(b.netId());
  a.inFootball = true;
  // a still stands in the guild zone facing a player of no guild, which was allowed a moment ago,
  // so this refusal comes from the shared team.
  EXPECT_FALSE(a.CanAttack(&b)) << "team mates in the arena";
  football.team1.Remove(b.netId());
  football.team2.Add(b.netId());
  EXPECT_TRUE(a.CanAttack(&b));
}

}  // namespace
}  // namespace kv
