/*
 * Drives the character selection and creation windows against a live client and server pair, from
 * button clicks to the messages that reach the server. The fixture builds both windows and a
 * confirmation dialog by hand in the client world and wires them to the manager supplied by
 * LobbyWorlds. A test sets the character list first, then enters the lobby, then steps the worlds
 * so that the windows react to the manager's state. Results are read from the widgets, the manager
 * and the vectors in which the server side records what it received.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "connection/CharacterCreateFinishMsg.h"
#include "connection/UICharacterCreation.h"
#include "connection/UICharacterSelection.h"
#include "core/items/EquipmentItem.h"
#include "engine/assets/Resources.h"
#include "hud/UIConfirmation.h"
#include "tests/connection/LobbyWorlds.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/InputField.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

// The lobby window and the creation window over the lobby's worlds, with two
// classes and three looks of each kind.
class LobbyScreensTest : public LobbyWorlds {
 protected:
  LobbyScreensTest() {
    engine::World::Scope scope(client());
    // The return type is spelled out because a lambda would otherwise return a copy of the object
    // instead of a reference to the one in the world.
    auto object = [&](const std::string& name, engine::Transform* parent = nullptr) -> engine::SceneObject& {
      return client().CreateObject(name, parent);
    };
    engine::SceneObject& lobby = object("Lobby");
    selection = &lobby.AddComponent<UICharacterSelection>();
    selection->manager = manager;
    selection->panel = object("Panel", &lobby.transform());
    selection->panelWaitForConnection = object("Waiting", &lobby.transform());
    selection->startButton = object("Start", &lobby.transform()).AddComponent<ui::Button>();
    selection->deleteButton = object("Delete", &lobby.transform()).AddComponent<ui::Button>();
    selection->createButton = object("Create", &lobby.transform()).AddComponent<ui::Button>();

    engine::SceneObject& dialog = object("Confirmation");
    confirmation = &dialog.AddComponent<UIConfirmation>();
    confirmation->panel = object("Panel", &dialog.transform());
    // Dialog and creation window start hidden, so a test that finds the creation window visible
    // knows that the code opened it.
    confirmation->panel->SetActive(false);
    confirmation->messageText = object("Message", &dialog.transform()).AddComponent<ui::Text>();
    confirmation->confirmButton = object("Confirm", &dialog.transform()).AddComponent<ui::Button>();
    selection->uiConfirmation = confirmation;

    engine::SceneObject& window = object("Creation");
    creation = &window.AddComponent<UICharacterCreation>();
    creation->manager = manager;
    creation->panel = object("Panel", &window.transform());
    creation->panel->SetActive(false);
    creation->nameInput = object("Name", &window.transform()).AddComponent<ui::InputField>();
    creation->invalidNameMsg = object("Invalid", &window.transform());
    creation->createButton = object("Create", &window.transform()).AddComponent<ui::Button>();
    creation->previewClass = object("Class", &window.transform()).AddComponent<ui::Text>();
    creation->PreviewBody = object("Body", &window.transform()).AddComponent<ui::Image>();
    selection->uiCharacterCreation = creation;

    // The order matters to the tests: Warrior is index 0 and Mage is index 1.
    for (const char* name : {"Warrior", "Mage"}) manager->playerClassInfo.push_back({name, nullptr});
    // Look also appends to looks, so that vector holds bodies at 0 to 2, beards at 3 to 5 and hair
    // at 6 to 8. The creation test relies on this when it takes looks[2] as the third body.
    for (auto* looks : {&manager->playerBody, &manager->playerBeard, &manager->playerHair})
      for (int i = 0; i < 3; ++i) looks->push_back(&Look(i));
  }

  // A look whose front picture is its own.
  const EquipmentItem& Look(int i) {
    // Pictures and looks live behind unique_ptr, so their addresses stay valid as the vectors
    // grow. The manager's lists and each look's sprites keep plain pointers to them.
    auto& picture = *sprites.emplace_back(std::make_unique<engine::Sprite>());
    engine::Resources::Describe(picture, "idle_down_0", "Looks/" + std::to_string(i) + "/idle_down_0");
    auto& look = *looks.emplace_back(std::make_unique<EquipmentItem>());
    look.sprites.push_back(&picture);
    return look;
  }
  // One flag per marker in child order, true while the marker's own object is active. The lobby
  // markers come from LobbyWorlds, three unless a test adds more.
  std::vector<bool> Markers() {
    std::vector<bool> shown;
    for (engine::Transform* marker : manager->selectionLocationsSelected->children())
      shown.push_back(marker->sceneObject().activeSelf());
    return shown;
  }
  static bool Shown(const engine::Component* c) { return c->sceneObject().activeSelf(); }

  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  std::vector<std::unique_ptr<EquipmentItem>> looks;
  UICharacterSelection* selection = nullptr;
  UICharacterCreation* creation = nullptr;
  UIConfirmation* confirmation = nullptr;
};

TEST_F(LobbyScreensTest, TheSelectedCharacterLosesItsMarkerCountedFromTheEnd) {
  Characters({"Aria", "Borin", "Cael"});
  EnterLobby();
  net.Step();
  EXPECT_EQ(manager->selection, 0) << "a character is selected once previews stand";
  manager->selection = 1;
  net.Step();
  // With three markers, selection 1 hides index 3 - 1 - 1 = 1, which would be the same counted
  // from the front. The fourth marker added next tells the two apart, as 4 - 1 - 1 = 2.
  EXPECT_EQ(Markers(), (std::vector<bool>{true, false, true}));
  client().CreateObject("Marker3", manager->selectionLocationsSelected.get());
  net.Step();
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true, false, true}));
  manager->selection = 7;  // past the markers: none is hidden, nothing breaks
  net.Step();
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true, true, true}));
  EXPECT_TRUE(Shown(selection->startButton.get()) && Shown(selection->deleteButton.get()));
}

// The empty list must be set before EnterLobby, because the server sends it in reply to the login.
TEST_F(LobbyScreensTest, AnAccountWithoutCharactersGoesStraightToCreation) {
  Characters({});
  EnterLobby();
  net.Step();
  EXPECT_TRUE(creation->IsVisible());
  EXPECT_FALSE(selection->panel->activeSelf());
}

TEST_F(LobbyScreensTest, StartEntersTheWorldWithTheSelectionAndWaitsFiveSeconds) {
  Characters({"Aria", "Borin"});
  EnterLobby();
  net.Step();
  manager->selection = 1;
  // Invokes the click listeners directly. The three checks below run before the next step, so they
  // cover what the click itself does, without any answer from the server.
  selection->startButton->onClick.Invoke();
  EXPECT_TRUE(networkClient().ready());
  EXPECT_EQ(manager->selection, -1);
  EXPECT_TRUE(selection->WaitForConnection);
  ASSERT_TRUE(StepUntil([&] { return !selections.empty(); }));
  // The manager's selection is already -1 by now, so the index must have been put into the message
  // before the reset.
  EXPECT_EQ(selections[0].index, 1);
  ASSERT_TRUE(StepUntil([&] { return manager->state == NetworkState::World; }));
  net.Step();
  EXPECT_FALSE(selection->panel->activeSelf()) << "the lobby hides in the world";
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, false})) << "and leaves no marker in it";
  EXPECT_FALSE(selection->panelWaitForConnection->activeSelf()) << "nor its waiting panel";
  // The panel is hidden as soon as the world is entered, but the flag behind it is only expected
  // to clear after this longer wait.
  net.Step(50);
  EXPECT_FALSE(selection->WaitForConnection);
}

TEST_F(LobbyScreensTest, DeleteAsksFirstAndTheCreateButtonStopsAtTheLimit) {
  Characters({"Aria", "Borin", "Cael", "Dara"});
  EnterLobby();
  net.Step();
  EXPECT_FALSE(selection->createButton->interactable) << "4 is the limit";
  // Selects Cael, then moves the selection to Aria while the dialog is open. Index 2 must still be
  // the one sent, so the dialog has to keep the index from the moment of asking.
  manager->selection = 2;
  selection->deleteButton->onClick.Invoke();
  EXPECT_EQ(confirmation->messageText->text, "Do you really want \nto delete <b>Cael</b>?");
  EXPECT_TRUE(deletions.empty()) << "nothing before the confirmation";
  manager->selection = 0;
  confirmation->confirmButton->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return !deletions.empty(); }));
  EXPECT_EQ(deletions[0].index, 2) << "the index asked about";
}

TEST_F(LobbyScreensTest, TheCreationWindowChecksTheNameAndSendsTheChoices) {
  Characters({});
  EnterLobby();
  net.Step();
  ASSERT_TRUE(creation->IsVisible());
  struct Case {
    std::string name;
    bool allowed;
  };
  // The longest allowed name here has 16 letters and 17 are refused. Digits and underscores pass,
  // while spaces and letters outside ASCII do not. An empty name disables the button but shows no
  // complaint, since nothing has been typed yet.
  for (const Case& c : {Case{"Abcdefghijklmnop", true}, Case{"Abc_123", true}, Case{"Abcdefghijklmnopq", false},
                        Case{"", false}, Case{"Two words", false}, Case{"Ragnarök", false}}) {
    creation->nameInput->text(c.name);
    net.Step();
    EXPECT_EQ(creation->createButton->interactable, c.allowed) << c.name;
    EXPECT_EQ(creation->invalidNameMsg->activeSelf(), !c.allowed && !c.name.empty()) << c.name;
  }
  creation->ButtonClassPrevious();
  EXPECT_EQ(creation->m_IndexClass, 1) << "from the first to the last";
  creation->ButtonClassNext();
  EXPECT_EQ(creation->m_IndexClass, 0) << "and round again";
  // From 0, hair steps back around three looks to 2, body goes forward to 2, beard to 1 and class
  // to 1. These are the choices the sent message must carry.
  creation->ButtonHairPrevious();
  creation->ButtonBodyNext();
  creation->ButtonBodyNext();
  creation->ButtonBeardNext();
  creation->ButtonClassNext();
  creation->nameInput->text("Aria");
  net.Step();
  EXPECT_EQ(creation->previewClass->text, "Mage");
  EXPECT_EQ(creation->PreviewBody->sprite, looks[2]->sprites[0]) << "the third body's front picture";
  // Only the look's list is emptied. The picture itself stays alive in sprites, so the preview
  // must notice the missing entry on the next step.
  looks[2]->sprites.clear();
  net.Step();
  EXPECT_FALSE(creation->PreviewBody->enabled()) << "a look without a front picture shows none";
  creation->createButton->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return !creations.empty(); }));
  const CharacterCreateMsg expected{"Aria", 1, 2, 1, 2};
  EXPECT_EQ(creations[0], expected);

  // The server confirms and sends the new list.
  net.serverConnection(0)->Send(CharacterCreateFinishMsg{});
  // The server handler only records a creation, so the test plays the rest of the exchange itself
  // and refills the list before sending it.
  Characters({"Aria"});
  net.serverConnection(0)->Send(list);
  ASSERT_TRUE(StepUntil([&] { return manager->charactersAvailableMsg.characters.size() == 1; }));
  net.Step();
  EXPECT_FALSE(creation->IsVisible());
  EXPECT_TRUE(selection->panel->activeSelf());
  EXPECT_EQ(creation->nameInput->text(), "");
  // The indexes added up to 1 + 2 + 1 + 2 = 6 before the creation, so a sum of 0 shows that the
  // window was reset for its next use.
  EXPECT_EQ(creation->m_IndexBody + creation->m_IndexBeard + creation->m_IndexHair + creation->m_IndexClass, 0);
}

}  // namespace
}  // namespace kv
