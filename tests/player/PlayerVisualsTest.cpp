#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection/NetworkManagerMMO.h"
#include "engine/presentation/SpriteRenderer.h"
#include "player/GameServer.h"
#include "events/CTFManager.h"
#include "events/FootballManager.h"
#include "engine/presentation/TextLabel.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "net/NetworkTime.h"
#include "player/SubAnimation.h"
#include "player/visuals/OverlayViewer.h"
#include "render/drawables/ParticleEmitter.h"
#include "social/Guild.h"
#include "social/Party.h"
#include "tests/player/DollWorld.h"
#include "tests/player/PlayerData.h"

namespace kv {
namespace {

using engine::LogCapture;
using engine::LogLevel;

enum Slot { kHair, kHead, kChest, kWeapon, kShield, kCosmetic };

class PlayerVisualsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    worlds.ConnectAll();
    alice = &worlds.AddDoll(0, "Alice");
    bob = &worlds.AddDoll(1, "Bob");
    worlds.Step(2);
  }
  // What client 0 shows of the server's player.
  Player& Seen(const Player& original) { return *worlds.Copy<Player>(0, original); }
  void Wear(Player& player, int slot, const char* item, std::int32_t dye = 0) {
    ItemSlot worn;
    if (*item) {
      worn = ItemSlot(test::ItemNamed(item), 1);
      worn.item.dye = dye;
    }
    // A change of dye alone is no change to the list: empty the slot first.
    player.equipment.Set(slot, ItemSlot());
    player.equipment.Set(slot, worn);
    worlds.Step();
  }
  bool Shown(const Player& player, int slot) { return !test::LayerSprites(player, slot).empty(); }

  test::DollWorlds worlds;
  Player* alice = nullptr;
  Player* bob = nullptr;
};

TEST_F(PlayerVisualsTest, CoveringItemsHideTheLayersTheyCoverAndTakingThemOffShowsThemAgain) {
  const struct {
    const char* what;
    int slot;
    const char* item;
    bool hair, head;
  } steps[] = {
      {"hair alone shows", kHair, "Long Hair", true, false},
      {"a helmet that hides the hair", kHead, "Helmet", false, true},
      {"a crown over the helmet hides it and keeps the hair hidden", kCosmetic, "Crown", false, false},
      {"without the crown the helmet shows, the hair stays under it", kCosmetic, "", false, true},
      {"a hat keeps the hair", kHead, "Hat", true, true},
      {"a circlet hides the hat and shows the hair", kCosmetic, "Circlet", true, false},
      {"without the circlet the hat is back", kCosmetic, "", true, true},
  };
  for (const auto& step : steps) {
    Wear(*alice, step.slot, step.item);
    EXPECT_EQ(Shown(Seen(*alice), kHair), step.hair) << step.what;
    EXPECT_EQ(Shown(Seen(*alice), kHead), step.head) << step.what;
  }
  EXPECT_EQ(test::LayerSprites(Seen(*alice), kHead), std::vector<std::string>{"Hat"});
}

TEST_F(PlayerVisualsTest, AChestCoverHidesTheChestAndTheOtherClientSeesItToo) {
  Wear(*bob, kChest, "Plate");
  Wear(*bob, kCosmetic, "Robe");
  EXPECT_FALSE(Shown(Seen(*bob), kChest));
  EXPECT_FALSE(Shown(*worlds.Copy<Player>(1, *bob), kChest)) << "its own client";
  Wear(*bob, kCosmetic, "");
  EXPECT_EQ(test::LayerSprites(Seen(*bob), kChest), std::vector<std::string>{"Plate"});
}

TEST_F(PlayerVisualsTest, AnUndyedItemIsDrawnWhiteAndADyedOneInItsDye) {
  Wear(*alice, kChest, "Plate", 0x3366CC);
  const engine::SpriteRenderer& layer = *Seen(*alice).equipmentInfo[kChest].location->renderer;
  EXPECT_EQ(layer.color, engine::Color::FromColor32({0x33, 0x66, 0xCC, 255}));
  Wear(*alice, kChest, "Plate", 0);
  EXPECT_EQ(layer.color, engine::Color::white());
}

TEST_F(PlayerVisualsTest, ACoverInTheHairSlotDoesNotRefreshItselfWithoutEnd) {
  Wear(*alice, kHead, "Hat");
  Wear(*alice, kHair, "Circlet");
  EXPECT_EQ(test::LayerSprites(Seen(*alice), kHair), std::vector<std::string>{"Circlet"});
  EXPECT_FALSE(Shown(Seen(*alice), kHead));
}

TEST_F(PlayerVisualsTest, AnItemsParticleEffectFollowsTheEquipmentAndAMissingEffectIsRefused) {
  engine::SceneObject& sparkle = *Seen(*alice).particuleVisuals[0];
  Wear(*alice, kWeapon, "Glow Blade");
  EXPECT_TRUE(sparkle.activeSelf());
  EXPECT_EQ(sparkle.GetComponent<engine::ParticleEmitter>()->startColor, engine::Color::red());
  LogCapture log;
  Wear(*alice, kWeapon, "Broken Blade");
  Wear(*alice, kChest, "Plate");
  EXPECT_FALSE(sparkle.activeSelf());
  EXPECT_EQ(log.Count(LogLevel::Warning, "Alice: no particle effect 7"), 2u)
      << "once on each client, not at every redraw";
}

TEST_F(PlayerVisualsTest, TheNameLineShowsTitleNameAndLevelButNoLevelForAdministrators) {
  alice->currentTitle = std::string("Sir");
  alice->level = 7;
  worlds.Step();
  EXPECT_EQ(Seen(*alice).nameOverlay->text, "Sir Alice Lv. 7");
  alice->m_AdminLevel = 2;
  alice->currentTitle = std::string();
  worlds.Step();
  EXPECT_EQ(Seen(*alice).nameOverlay->text, "Alice");
}

TEST_F(PlayerVisualsTest, NameColoursFollowTheViewersGuildAndPartyAndMurderersAreRed) {
  for (Player* player : {alice, bob, &Seen(*alice), &Seen(*bob)}) test::GiveRules(*player);
  const engine::Color party = alice->nameOverlayPartyColor;
  bob->guild = Guild{"Ash", "", {}, 0, 1};
  alice->guild = Guild{"Ash", "", {}, 0, 1};
  worlds.Step();
  EXPECT_EQ(Seen(*bob).nameOverlay->color, alice->nameOverlayGuild);
  EXPECT_EQ(Seen(*alice).nameOverlay->color, alice->nameOverlayDefaultColor) << "the guild rule skips oneself";
  alice->party = Party{1, {"Alice", "Bob"}};
  worlds.Step();
  EXPECT_EQ(Seen(*alice).nameOverlay->color, party) << "the party rule does not";
  bob->AddOrRefreshBuff(Buff(0u, *bob->murdererBuff, 1, worlds.serverWorld.Get<engine::NetworkTime>().time()));
  worlds.Step();
  EXPECT_EQ(Seen(*bob).nameOverlay->color, engine::Color::red());
}

TEST_F(PlayerVisualsTest, InTheFootballAreaTeamsDecideTheColourBeforeTheGuild) {
  auto& game = worlds.clientWorld(0).CreateObject("Football").AddComponent<FootballManager>();
  NetworkManagerMMO::footballManager = &game;
  Player& local = Seen(*alice);
  Player& other = Seen(*bob);
  for (Player* member : {alice, bob}) member->guild = Guild{"Ash", "", {}, 0, 1};
  local.inFootball = true;
  game.team1.Add(local.netId());
  game.team2.Add(other.netId());
  worlds.Step();
  EXPECT_EQ(other.nameOverlay->color, alice->nameOverlayDefaultColor) << "an enemy of one's own guild";
  game.team2.Clear();
  game.team1.Add(other.netId());
  worlds.Step();
  EXPECT_EQ(other.nameOverlay->color, alice->nameOverlayPartyColor) << "a team mate";
  local.inFootball = false;
  worlds.Step();
  EXPECT_EQ(other.nameOverlay->color, alice->nameOverlayGuild) << "outside the area the guild counts";
  NetworkManagerMMO::footballManager = nullptr;
}

TEST_F(PlayerVisualsTest, TheUnderlayTurnsRedForPvpAndWhiteForPeaceWhenBothComeAtOnce) {
  for (Player* player : {alice, &Seen(*alice)}) test::GiveRules(*player);
  const double now = worlds.serverWorld.Get<engine::NetworkTime>().time();
  alice->AddOrRefreshBuff(Buff(0u, *alice->pvpBuff, 1, now));
  worlds.Step();
  const engine::Material& underlay = Seen(*alice).nameOverlay->material;
  EXPECT_EQ(underlay.GetColor("_UnderlayColor"), engine::Color::red());
  alice->RemoveBuff(alice->pvpBuff->name());
  worlds.Step();
  EXPECT_EQ(underlay.GetColor("_UnderlayColor"), engine::Color::black());
  alice->AddOrRefreshBuff(Buff(0u, *alice->pvpBuff, 1, now));
  alice->AddOrRefreshBuff(Buff(0u, *alice->peaceRespawn, 1, now));
  worlds.Step();
  EXPECT_EQ(underlay.GetColor("_UnderlayColor"), engine::Color::white());
}

// The overlays are made again only on a change of what they show from: each
// change, made after frames in which nothing changed, shows on the next frame.
TEST_F(PlayerVisualsTest, EveryChangeTheOverlaysShowFromReachesThemOnTheNextFrame) {
  Player& local = Seen(*alice);
  Player& other = Seen(*bob);
  other.nameOverlayGuild = engine::Color::green();
  other.nameOverlayGrade1 = engine::Color::yellow();
  auto& label = worlds.clientWorld(0).CreateObject("Level up").AddComponent<engine::TextLabel>();
  other.levelUpOverlay = &label;
  auto& game = worlds.clientWorld(0).CreateObject("Flags").AddComponent<CTFManager>();
  const auto color = [&] { return other.nameOverlay->color; };
  const auto clientNow = [&] { return worlds.clientWorld(0).Get<engine::NetworkTime>().time(); };
  const struct {
    const char* what;
    std::function<void()> change;
    std::function<bool()> shown;
  } steps[] = {
      {"the viewer's party takes the other in", [&] { alice->party = Party{1, {"Alice", "Bob"}}; },
       [&] { return color() == other.nameOverlayPartyColor; }},
      {"the viewer joins the other's guild, which counts before the party",
       [&] {
         bob->guild = Guild{"Ash", "", {}, 0, 1};
         worlds.Step(3);
         alice->guild = Guild{"Ash", "", {}, 0, 1};
       },
       [&] { return color() == engine::Color::green(); }},
      {"the other's grade counts before the guild", [&] { bob->m_Grade = 1; },
       [&] { return color() == engine::Color::yellow(); }},
      {"a flag game begins with both in one team while the viewer is in its area",
       [&] {
         local.inCTF = true;
         game.team1.Add(local.netId());
         game.team1.Add(other.netId());
         worlds.Step(3);
         NetworkManagerMMO::ctfManager = &game;
       },
       [&] { return color() == other.nameOverlayPartyColor; }},
      {"the other changes team", [&] {
         game.team1.Remove(other.netId());
         game.team2.Add(other.netId());
       },
       [&] { return color() == other.nameOverlayDefaultColor; }},
      {"the viewer leaves the area", [&] { local.inCTF = false; }, [&] { return color() == engine::Color::yellow(); }},
      {"renamed", [&] { other.name("Robert"); }, [&] { return other.nameOverlay->text == "Robert Lv. 1"; }},
      {"the other is away", [&] { bob->m_IsAFK = true; }, [&] { return other.m_IsAFKIndicator->activeSelf(); }},
      {"the other rises a level", [&] { other.LastLevelUp = clientNow(); }, [&] { return label.sceneObject().activeSelf(); }},
      {"three seconds later", [&] { worlds.Step(30); }, [&] { return !label.sceneObject().activeSelf(); }},
  };
  for (const auto& step : steps) {
    worlds.Step(3);
    step.change();
    worlds.Step();
    EXPECT_TRUE(step.shown()) << step.what;
  }
  NetworkManagerMMO::ctfManager = nullptr;
}

// The viewer is read once a frame for every player: a change that comes after
// that read, from a later component of the same frame, shows at the next one.
TEST_F(PlayerVisualsTest, AViewerChangeMadeAfterItsFrameWasReadShowsAtTheNextFrame) {
  Player& local = Seen(*alice);
  Player& other = Seen(*bob);
  engine::World& client = worlds.clientWorld(0);
  auto& game = client.CreateObject("Flags").AddComponent<CTFManager>();
  game.team1.Add(local.netId());
  game.team1.Add(other.netId());
  NetworkManagerMMO::ctfManager = &game;
  worlds.Step(3);
  OverlayViewer& viewer = client.Get<OverlayViewer>();
  const std::uint64_t seen = viewer.ThisFrame().epoch();
  ASSERT_EQ(other.nameOverlay->color, other.nameOverlayDefaultColor);
  local.inCTF = true;
  EXPECT_EQ(viewer.ThisFrame().epoch(), seen) << "this frame's view stays as it was read";
  worlds.Step();
  EXPECT_NE(viewer.ThisFrame().epoch(), seen);
  EXPECT_EQ(other.nameOverlay->color, other.nameOverlayPartyColor);
  local.inCTF = false;
  worlds.Step();
  EXPECT_EQ(other.nameOverlay->color, other.nameOverlayDefaultColor);
  NetworkManagerMMO::ctfManager = nullptr;
}

TEST_F(PlayerVisualsTest, IndicatorsGuildTagAndAdministratorHideFollowTheState) {
  alice->m_IsWriting = true;
  alice->guild = Guild{"Ash", "", {}, 0, 1};
  alice->m_AdminHide = true;
  worlds.Step();
  Player& seen = Seen(*alice);
  EXPECT_TRUE(seen.m_IsWritingIndicator->activeSelf());
  EXPECT_FALSE(seen.m_IsAFKIndicator->activeSelf());
  EXPECT_EQ(seen.guildOverlay->text, "[Ash]");
  const engine::SpriteRenderer& body = *seen.sceneObject().GetComponentInChildren<engine::SpriteRenderer>();
  EXPECT_EQ(body.color.a, 0);
  EXPECT_FALSE(seen.nameOverlay->enabled());
  alice->m_AdminHide = false;
  alice->guild = Guild{};
  worlds.Step();
  EXPECT_EQ(body.color.a, 1);
  EXPECT_TRUE(seen.nameOverlay->enabled());
  EXPECT_EQ(seen.guildOverlay->text, "");
}

// The server's step of a player whose health is gone is "DEAD".
class HealthGameServer : public GameServer {
 public:
  EntityState UpdateServer(Player& player) override {
    return player.health() == 0 ? EntityState::DEAD : EntityState::IDLE;
  }
};

TEST_F(PlayerVisualsTest, DyingTakesOffEveryEquipmentLayerOnEveryClientAndComingBackPutsThemOn) {
  GameServer::Install(worlds.serverWorld, std::make_unique<HealthGameServer>());
  Wear(*alice, kChest, "Plate");
  auto layers = [&](int client) {
    std::vector<bool> active;
    for (const EquipmentInfo& slot : worlds.Copy<Player>(client, *alice)->equipmentInfo)
      if (slot.location) active.push_back(slot.location->sceneObject().activeSelf());
    return active;
  };
  const std::vector<bool> all(5, true), none(5, false);
  ASSERT_EQ(layers(0), all);
  alice->health(0);
  worlds.Step(2);
  EXPECT_EQ(layers(0), none) << "its own client";
  EXPECT_EQ(layers(1), none) << "the other client";
  alice->health(50);
  worlds.Step(2);
  EXPECT_EQ(layers(0), all);
  EXPECT_EQ(layers(1), all);
  EXPECT_EQ(test::LayerSprites(Seen(*alice), kChest), std::vector<std::string>{"Plate"}) << "dressed as before";
}

}  // namespace
}  // namespace kv
