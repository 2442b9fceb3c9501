/*
 * Checks the rules of open PvP in a single server world: how a hit or a kill changes the standing
 * of attacker and victim, and whom a player may attack. Standing is held as buffs, which Give
 * applies and Has or the player's own queries read back. Both tests run tables of cases against
 * players built by Hero and call the rule directly, without playing out a fight.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/NetworkTime.h"
#include "player/Player.h"
#include "social/Guild.h"
#include "social/Party.h"
#include "tests/core/entity/EntityWorld.h"
#include "tests/player/PlayerData.h"
#include "world/GuildFlag.h"
#include "world/Monster.h"
#include "world/Npc.h"
#include "world/Pet.h"

namespace kv {
namespace {

enum class Status { None, Offender, Murderer, PeaceRespawn };

class PlayerPvpTest : public ::testing::Test {
 protected:
  // The guild has a name and no members, which is enough for the territory cases, as they compare
  // by name. The maximum is set before the health so that 100 lies within it.
  Player& Hero(const char* name, const char* guildName) {
    Player& player = server.Make<Player>(10);
    test::GiveRules(player);
    player.name(name);
    player.guild = Guild{guildName, "", {}, 0, 1};
    player._healthMax = {100, 0};
    player.health(100);
    return player;
  }
  // The player's buff pointers are dereferenced, so they must be set beforehand. None adds
  // nothing.
  void Give(Player& player, Status status) {
    const double now = server.world.Get<engine::NetworkTime>().time();
    if (status == Status::Offender) player.AddOrRefreshBuff(Buff(0u, *player.offenderBuff, 1, now));
    if (status == Status::Murderer) player.AddOrRefreshBuff(Buff(0u, *player.murdererBuff, 1, now));
    if (status == Status::PeaceRespawn) player.AddOrRefreshBuff(Buff(0u, *player.peaceRespawn, 1, now));
  }
  static bool Has(const Player& player, const BuffSkill* status) {
    // The lookup goes by the skill's name and answers -1 when no such buff is held.
    return player.GetBuffIndexByName(status->name()) != -1;
  }

  test::ServerOnlyWorld server{test::WritePlayerData};
};

TEST_F(PlayerPvpTest, HittingAnInnocentInOpenPvpMakesAnOffenderAndKillingOneAMurderer) {
  const struct {
    const char* what;
    bool openPvp;
    Status attacker, victim;
    const char* territory;
    bool kills;
    // Expected after the call, in the positional order of the rows: the attacker's two marks, then
    // the respawn peace of the victim and of the attacker.
    bool murderer, offender, victimPeace, attackerPeace;
  } cases[] = {
      {"outside open PvP nothing changes", false, Status::PeaceRespawn, Status::None, "", true, false, false, false, true},
      {"a kill makes a murderer and protects the victim", true, Status::None, Status::None, "", true, true, false, true, false},
      {"a hit makes an offender", true, Status::None, Status::None, "", false, false, true, false, false},
      {"a murderer is not made an offender too", true, Status::Murderer, Status::None, "", false, true, false, false, false},
      {"an offender is fair game", true, Status::None, Status::Offender, "", true, false, false, false, false},
      {"a murderer is fair game", true, Status::None, Status::Murderer, "", true, false, false, false, false},
      {"in one's own guild's territory", true, Status::None, Status::None, "Ash", false, false, false, false, false},
      {"in the victim's guild's territory", true, Status::None, Status::None, "Oak", true, false, false, false, false},
      {"in a third guild's territory", true, Status::None, Status::None, "Elm", false, false, true, false, false},
      {"attacking ends one's own respawn peace", true, Status::PeaceRespawn, Status::Offender, "", false, false, false,
       false, false},
  };
  for (const auto& c : cases) {
    // Fresh players for each case, since marks left from one row would change the outcome of the
    // next.
    Player& attacker = Hero("Al", "Ash");
    Player& victim = Hero("Vi", "Oak");
    Give(attacker, c.attacker);
    Give(victim, c.victim);
    // Only the victim's zone is set; the attacker's flag stays as Hero left it.
    victim.inOpenPvpZone = c.openPvp;
    // The attacker belongs to Ash and the victim to Oak. Territory of either guild brings no mark,
    // while a third guild's, such as Elm, counts like open ground.
    attacker.inGuildTerritory(std::string(c.territory));
    // Health must be zero before the call, because that is how a kill is told from a hit: the same
    // row yields a murderer instead of an offender.
    if (c.kills) victim.health(0);
    attacker.OnDamageDealtToPlayer(victim);
    EXPECT_EQ(attacker.IsMurderer(), c.murderer) << c.what;
    EXPECT_EQ(attacker.IsOffender(), c.offender) << c.what;
    EXPECT_EQ(Has(victim, victim.peaceRespawn), c.victimPeace) << c.what;
    EXPECT_EQ(Has(attacker, attacker.peaceRespawn), c.attackerPeace) << c.what;
  }
}

TEST_F(PlayerPvpTest, APlayerAttacksMonstersPlayersAndFlagsButNotItsPartyNorGuardsUnlessAMurderer) {
  Player& attacker = Hero("Al", "Ash");
  attacker.inOpenPvpZone = true;
  attacker.party = Party{1, {"Al", "Bo"}, true, false};
  // Each of these players lists Al and Bo as members, so only the party id differs. Bo with id 0
  // can be attacked although his name is in Al's party: the id decides, not the name.
  auto player = [&](const char* name, int partyId) -> Entity& {
    Player& other = Hero(name, "Oak");
    other.inOpenPvpZone = true;
    other.lastRespawnTime = -100;  // long past the respawn shield
    other.party = Party{partyId, {"Al", "Bo"}, true, false};
    return other;
  };
  // Gives full health, so that being dead does not decide a case, and returns the base type the
  // table holds.
  auto make = [&]<class T>(T& entity) -> Entity& {
    entity._healthMax = {100, 0};
    entity.health(100);
    return entity;
  };
  Monster& guard = server.Make<Monster>();
  guard.isGuard = true;
  const struct {
    const char* what;
    Entity& target;
    bool innocent, murderer;
  } cases[] = {
      {"a party member, even in open PvP", player("Bo", 1), false, false},
      {"a player named in the party who is in none", player("Bo", 0), true, true},
      {"another player in open PvP", player("Cy", 2), true, true},
      {"a monster", make(server.Make<Monster>()), true, true},
      {"a guard", make(guard), false, true},
      {"a guild flag", make(server.Make<GuildFlag>()), true, true},
      {"a non-player character", make(server.Make<Npc>()), false, false},
      {"a pet", make(server.Make<Pet>()), false, false},
      {"oneself", attacker, false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(attacker.CanAttack(&c.target), c.innocent) << c.what;
  // The same targets are asked about twice, with only the attacker's standing changed in between.
  // The guard is the one row whose answer flips.
  Give(attacker, Status::Murderer);
  for (const auto& c : cases) EXPECT_EQ(attacker.CanAttack(&c.target), c.murderer) << c.what << " (murderer)";
}

}  // namespace
}  // namespace kv
