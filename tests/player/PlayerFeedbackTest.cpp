/*
 * Runs one server player and its copy on a connected client, and checks what the client then
 * shows, plays or stores. The fixture holds both ends: remote calls sent on the server's player
 * arrive when the worlds step, while calls made on the client copy act at once. The popup window
 * has to exist before the player is added, because the player looks it up as it starts. State such
 * as the stored light level and the list of played sounds lasts between calls, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/presentation/AudioSource.h"
#include "engine/presentation/RenderSettings.h"
#include "engine/runtime/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "hud/UIRateApp.h"
#include "hud/UISkipTutorial.h"
#include "hud/UISoftPopup.h"
#include "player/feedback/ClientAmbience.h"
#include "tests/player/DollWorld.h"
#include "net/RemoteCall.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

class PlayerFeedbackTest : public ::testing::Test {
 protected:
  // The popup is built before ConnectAll and AddDoll so that the starting player can find it, and
  // its panel starts hidden so that only a message can show it. The two steps after AddDoll bring
  // the player to client 0 before its copy is looked up.
  void SetUp() override {
    engine::World& client = worlds.clientWorld(0);
    client.preferences(preferences);
    engine::SceneObject& popupObject = client.CreateObject("Popups");
    popup = &popupObject.AddComponent<UISoftPopup>();
    popup->panel = &client.CreateObject("Panel", &popupObject.transform());
    popup->messageText = &Message(client, popupObject);
    popup->panel->SetActive(false);
    worlds.ConnectAll();
    alice = &worlds.AddDoll(0, "Alice");
    worlds.Step(2);
    seen = worlds.Copy<Player>(0, *alice);
  }
  static ui::Text& Message(engine::World& world, engine::SceneObject& parent) {
    return world.CreateObject("Message", &parent.transform()).AddComponent<ui::Text>();
  }
  // Reading empties the source's record, so a second call returns only what was played since the
  // first. A test calls it once beforehand to discard sounds from the start.
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& played : seen->audioSource->DrainPlayed()) names.push_back(played.clip->name());
    return names;
  }
  std::vector<bool> LightsFor(const std::vector<std::pair<int, bool>>& levels) {
    std::vector<bool> lights;
    for (auto [level, first] : levels) {
      seen->TargetSetAmbiantLight(static_cast<std::uint8_t>(level), first);
      lights.push_back(seen->LightPlayer->activeSelf());
    }
    return lights;
  }

  // Declaration order matters: the preferences take their path from the folder, and destruction in
  // reverse lets them outlive the worlds and the folder outlive them.
  engine::test::TempFolder folder;
  engine::Preferences preferences{folder.path() / "preferences.json"};
  test::DollWorlds worlds{1};
  UISoftPopup* popup = nullptr;
  Player* alice = nullptr;
  Player* seen = nullptr;
};

// The first message would hide the panel at 5 seconds. The second comes at 3, so the panel is
// still up at 6 and has gone by 8.5, past 3 + 5.
TEST_F(PlayerFeedbackTest, ASoftPopupShowsInItsColourAndHidesFiveSecondsAfterTheLastMessage) {
  Player::targetSoftPopup.Send(*alice, 214, 68, 43, std::string("Your inventory is full"));
  worlds.Step();
  EXPECT_EQ(popup->messageText->text, "Your inventory is full");
  EXPECT_EQ(popup->messageText->color, (engine::Color{214 / 255.0f, 68 / 255.0f, 43 / 255.0f, 1}));
  EXPECT_TRUE(popup->panel->activeSelf());
  worlds.StepSeconds(3);
  Player::targetSoftPopupWithTrumpet.Send(*alice, 255, 255, 255, std::string("Welcome"));
  worlds.StepSeconds(3);
  EXPECT_TRUE(popup->panel->activeSelf()) << "the second message restarts the wait";
  EXPECT_EQ(popup->messageText->text, "Welcome");
  worlds.StepSeconds(2.5);
  EXPECT_FALSE(popup->panel->activeSelf());
}

TEST_F(PlayerFeedbackTest, APopupWindowMadeAfterThePlayerStartedIsNotFound) {
  engine::World& client = worlds.clientWorld(0);
  client.Destroy(popup->sceneObject());
  engine::SceneObject& lateObject = client.CreateObject("Late");
  auto& late = lateObject.AddComponent<UISoftPopup>();
  late.messageText = &Message(client, lateObject);
  worlds.Step();
  Player::targetSoftPopup.Send(*alice, 255, 255, 255, std::string("Lost"));
  worlds.Step();
  EXPECT_EQ(late.messageText->text, "") << "the windows are looked up once, as the local player starts";
}

TEST_F(PlayerFeedbackTest, TheOwnerCallsPlayTheirSoundsOnThePlayersSource) {
  Played();
  // No step runs between the four sends, so one step delivers them all, and the comparison checks
  // their order too.
  Player::targetSoftPopupWithTrumpet.Send(*alice, 255, 255, 255, std::string("Hear"));
  Player::targetLootSound.Send(*alice);
  Player::targetCoinsSound.Send(*alice);
  Player::targethohohoSound.Send(*alice);
  worlds.Step();
  EXPECT_EQ(Played(), (std::vector<std::string>{"Trumpet", "Loot", "Coins", "Hoho"}));
}

// The result depends on the level before as well as the new one: rising from 179 to 180 turns the
// light off, while falling from 181 to 180 turns it on. A pair with true sets the level without
// regard to the stored one.
TEST_F(PlayerFeedbackTest, TheOwnLightFollowsTheAmbientLevelAcross180) {
  EXPECT_EQ(LightsFor({{150, false}}), std::vector<bool>{true}) << "after start the stored level is 235";
  EXPECT_EQ(LightsFor({{200, true}, {150, false}, {180, false}, {200, false}, {170, false}}),
            (std::vector<bool>{false, true, false, false, true}));
  EXPECT_EQ(LightsFor({{179, true}, {180, false}}), (std::vector<bool>{true, false}));
  EXPECT_EQ(LightsFor({{181, true}, {180, false}}), (std::vector<bool>{false, true}));
  EXPECT_EQ(worlds.clientWorld(0).Get<engine::RenderSettings>().ambientLight,
            engine::Color::FromColor32({180, 180, 180, 255}))
      << "the world's sprites are drawn in the last level";
}

TEST_F(PlayerFeedbackTest, TheRatingInvitationOpensOnceAndIsRemembered) {
  engine::SceneObject& rateObject = worlds.clientWorld(0).CreateObject("Rate");
  auto& rate = rateObject.AddComponent<UIRateApp>();
  rate.panel = &worlds.clientWorld(0).CreateObject("RatePanel");
  rate.panel->SetActive(false);
  seen->TargetTriggerRatePopup();
  worlds.StepSeconds(31);
  EXPECT_TRUE(rate.panel->activeSelf());
  EXPECT_EQ(preferences.GetInt("HasAlreadyRateKvr"), 1);
  rate.panel->SetActive(false);
  // The panel was closed by hand, and the second wait is as long as the first, so a panel still
  // closed means the stored 1 stopped it rather than a delay.
  seen->TargetTriggerRatePopup();
  worlds.StepSeconds(31);
  EXPECT_FALSE(rate.panel->activeSelf());
}

TEST_F(PlayerFeedbackTest, TheSkipTutorialOfferShowsAtLevelOneAndItsButtonAsksTheServer) {
  engine::World& client = worlds.clientWorld(0);
  engine::SceneObject& offer = client.CreateObject("Skip");
  auto& skip = offer.AddComponent<UISkipTutorial>();
  skip.panel = &client.CreateObject("SkipPanel", &offer.transform());
  skip.button = &skip.panel->AddComponent<ui::Button>();
  worlds.Step();
  EXPECT_TRUE(skip.panel->activeSelf());
  // Recording starts once the offer is up, so the one command counted comes from the click.
  auto& sent = worlds.RecordCommands();
  skip.button->onClick.Invoke();
  worlds.Step(2);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].hash, engine::RemoteCallHash("Player", "CmdSkipTutorial"));
  alice->level = 2;
  worlds.Step();
  EXPECT_FALSE(skip.panel->activeSelf());
}

TEST_F(PlayerFeedbackTest, TheServerHelpersCountAndSampleTheOnlinePlayers) {
  alice->level = 12;
  // The comparison is strict: level 12 counts above 11 but not above 12. With one player online,
  // the random sample can only be 12.
  EXPECT_EQ(Player::NbPlayerMoreThanLevel(worlds.serverWorld, 11), 1);
  EXPECT_EQ(Player::NbPlayerMoreThanLevel(worlds.serverWorld, 12), 0);
  EXPECT_EQ(Player::RandomPlayerLevelInGame(worlds.serverWorld), 12);
  alice->inVillage = true;
  alice->m_AdminLevel = 2;
  EXPECT_EQ(Player::RandomPlayerLevelInVillage(worlds.serverWorld), -1) << "administrators are not counted";
}

}  // namespace
}  // namespace kv
