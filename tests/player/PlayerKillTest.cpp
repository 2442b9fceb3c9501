#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "net/NetworkTime.h"
#include "player/Player.h"
#include "social/GuildSystem.h"
#include "tests/core/entity/EntityWorld.h"
#include "tests/player/PlayerData.h"
#include "world/Monster.h"
#include "world/Pet.h"

namespace kv {
namespace {

using Numbers = std::vector<std::string>;

void Give(Entity& entity, const char* buff) {
  entity.AddOrRefreshBuff(Buff(0u, test::BuffNamed(buff), 1, entity.world().Get<engine::NetworkTime>().time()));
}

void Party(const std::vector<Player*>& members, bool shareExperience) {
  std::vector<std::string> names;
  for (const Player* member : members) names.push_back(member->name());
  for (Player* member : members) member->party = kv::Party{7, names, shareExperience, false};
}

// A server and three clients; client i plays member i. The numbers a client
// shows are checked by those ending in "xp" (experience, guild experience).
class PlayerKillTest : public ::testing::Test {
 protected:
  void SetUp() override { worlds.ConnectAll(); }

  Player& Member(int i, const char* name, int level, const char* guildName = "") {
    Player& player = worlds.AddPlayer(i, {}, name);
    test::GiveRules(player);
    player.level = level;
    player._healthMax = {1000, 0};
    player.health(1000);
    player.guild = Guild{guildName, "", {}, 0, 1};
    player.skillExperienceIndex(-1);  // kills feed the character
    return player;
  }
  Monster& Goblin(int level) {
    Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin());
    goblin.level = level;
    goblin._healthMax = {1, 0};
    goblin.health(1);
    worlds.Step();
    return goblin;
  }
  // The killing blow, as the damage step hands it over.
  void Kill(Player& killer, Monster& monster) {
    monster.health(0);
    killer.OnDamageDealtToMonster(monster);
    worlds.Step();
  }
  Numbers Shown(int i) {
    Numbers shown;
    for (const std::string& number : worlds.Numbers(i))
      if (number.find("xp") != std::string::npos) shown.push_back(number);
    return shown;
  }

  test::EntityWorlds worlds{3, test::WritePlayerData};
};

TEST_F(PlayerKillTest, ASoloKillingHitGivesTheBalancedRewardWithTheKillersBuffBonus) {
  Player& killer = Member(0, "Al", 10);
  Give(killer, "Wisdom");
  Monster& goblin = Goblin(15);
  // A seed whose first roll, the miss roll, lands the hit.
  for (std::uint32_t seed = 1;; ++seed)
    if (engine::Random(seed).value() > 0.5f) {
      worlds.serverWorld.random().InitState(seed);
      break;
    }
  killer.DealDamageAt(&goblin, 1000, 0, 0, false, false);
  killer.DealDamageAt(&goblin, 1000, 0, 0, false, false);  // the dead give nothing more
  worlds.Step();
  // 6 for a level-10 player, balanced up 5 levels: 7.5 gives 8; times 1.3 is 10.4.
  EXPECT_EQ(killer.experience(), 10);
  EXPECT_EQ(Shown(0), Numbers({"10xp"}));
  EXPECT_EQ(Shown(1), Numbers{});
}

TEST_F(PlayerKillTest, EachMemberInProximityGetsTheShareForItsLevelAndSeesItBeforeTheBonus) {
  Player& al = Member(0, "Al", 1);
  Player& bo = Member(1, "Bo", 2);
  Player& cy = Member(2, "Cy", 12);
  Party({&al, &bo, &cy}, true);
  Give(al, "Wisdom");   // the killer's bonus counts for everyone
  Give(al, "XPBonus");  // a member's own doubling counts for that member
  Give(bo, "Wisdom");   // another member's bonus does not
  bo.experience(117);   // 121 takes level 2 ...
  bo.health(0);         // ... even from the dead, who stay dead
  cy.skillExperienceIndex(0);       // trains Sword: one kill's training, not the share
  cy.experiencesMax[30] = 20000;    // 20 training per kill at training level 0
  Kill(al, Goblin(3));

  // Al: 18 (doubled 9) / 3 = 6, balanced up 2 levels to 6.6 = 7, + nearest(2 * 0.1 * 7) = 8; * 1.3 = 10.
  EXPECT_EQ(al.experience(), 10);
  EXPECT_EQ(Shown(0), Numbers({"8xp"}));
  // Bo: ceiling(9 / 3) = 3, balanced 3.15 = 3, + 1 = 4; * 1.3 = 5.
  EXPECT_EQ(bo.level, 3);
  EXPECT_EQ(bo.experience(), 1);
  EXPECT_EQ(bo.health(), 0);
  EXPECT_EQ(Shown(1), Numbers({"4xp"}));
  // Cy: 20, balanced down 9 levels to 11; * 1.3 = 14, all to the training.
  EXPECT_EQ(cy.experience(), 0);
  EXPECT_EQ(cy.skillExperienceList()[0], 14);
  EXPECT_EQ(Shown(2), Numbers({"11xp"}));
}

TEST_F(PlayerKillTest, APartyThatDoesNotShareLeavesTheExperienceToTheKiller) {
  Player& al = Member(0, "Al", 10);
  Player& bo = Member(1, "Bo", 10);
  Party({&al, &bo}, false);
  Kill(al, Goblin(10));
  EXPECT_EQ(al.experience(), 6);
  EXPECT_EQ(bo.experience(), 0);
  EXPECT_EQ(Shown(1), Numbers{});
}

TEST_F(PlayerKillTest, AClaimedMonsterRewardsItsOnlineClaimantAndOtherwiseTheKiller) {
  Player& al = Member(0, "Al", 10);
  Player& bo = Member(1, "Bo", 10);
  Monster& claimed = Goblin(10);
  claimed.hasRewardOwner = true;
  bo.OnDamageDealtToMonster(claimed);  // Bo's hit claims it
  Kill(al, claimed);
  EXPECT_EQ(claimed.rewardOwner, "Bo");
  EXPECT_EQ(al.experience(), 0);
  EXPECT_EQ(bo.experience(), 6);

  Monster& abandoned = Goblin(10);
  abandoned.hasRewardOwner = true;
  abandoned.rewardOwner = "Gone";
  Kill(al, abandoned);
  EXPECT_EQ(al.experience(), 6);
}

class PlayerGuildKillTest : public PlayerKillTest,
                            public ::testing::WithParamInterface<std::tuple<const char*, bool, bool>> {};

TEST_P(PlayerGuildKillTest, ThreeMembersOfOneGuildEarnItTenAndSeeItOnlyWhenItIsCredited) {
  const auto [thirdGuild, registered, credited] = GetParam();
  std::map<std::string, Guild>& guilds = worlds.serverWorld.Get<GuildSystem>().guilds;
  if (registered) guilds["Ash"] = Guild{"Ash", "", {}, 0, 1};
  Player& al = Member(0, "Al", 10, "Ash");
  Player& bo = Member(1, "Bo", 10, "Ash");
  Player& cy = Member(2, "Cy", 10, thirdGuild);
  Party({&al, &bo, &cy}, true);
  Kill(al, Goblin(10));
  // ceiling(6 / 3) = 2, + nearest(0.4) = 0.
  const Numbers shown = credited ? Numbers({"2xp", "10xp(guild)"}) : Numbers({"2xp"});
  for (int i : {0, 1}) EXPECT_EQ(Shown(i), shown) << i;
  if (registered) {
    EXPECT_EQ(guilds["Ash"]._experience, credited ? 10 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(, PlayerGuildKillTest,
                         ::testing::Values(std::tuple{"Ash", true, true},    // three of one guild
                                           std::tuple{"Ash", false, false},  // a guild nobody registered
                                           std::tuple{"Oak", true, false},   // two of one guild, one of another
                                           std::tuple{"", true, false}));    // two of one guild, one of none

TEST(PlayerPetKillTest, TheKillersPetGainsTenTimesItsPetBonusFromAMonsterThatGivesExperience) {
  test::ServerOnlyWorld server{test::WritePlayerData};
  Player& killer = server.Make<Player>(10);
  killer.skillExperienceIndex(-1);
  Pet& pet = server.Make<Pet>(1);
  pet.maxLevel = 3;
  pet.owner(&killer);
  killer._activePet = engine::NetworkObjectRef(pet.netId());
  Give(killer, "Wisdom");
  Monster& goblin = server.Make<Monster>(10);
  killer.OnDamageDealtToMonster(goblin);  // still alive: nothing yet
  EXPECT_EQ(pet.experience(), 0);
  goblin.health(0);
  killer.OnDamageDealtToMonster(goblin);
  EXPECT_EQ(pet.experience(), 15);
  goblin.rewardExperience = 0;
  killer.OnDamageDealtToMonster(goblin);
  EXPECT_EQ(pet.experience(), 15);
  pet.experience(1000);  // 100 and 110 for two levels, then held at maxLevel's 121
  EXPECT_EQ(pet.level, 3);
  EXPECT_EQ(pet.experience(), 121);
  pet.experience(-5);  // a loss never goes below 0
  EXPECT_EQ(pet.experience(), 0);
}

}  // namespace
}  // namespace kv
