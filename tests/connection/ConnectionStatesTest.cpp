/*
 * Drives a client and a server within one process through login, lobby, world and disconnect, and
 * checks the manager's state, the login messages received and what the screens show. The tests
 * advance the network by hand, with StepUntil() for a condition and net.Step() for a set number of
 * frames, so a message sent has no effect to check until some steps have passed. Characters()
 * prepares the list the server offers, and EnterLobby() takes the client as far as the lobby.
 */
#include <gtest/gtest.h>

#include "connection/ErrorMsg.h"
#include "connection/SelectableCharacter.h"
#include "core/support/Utils.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/input/Input.h"
#include "physics/CircleCollider2D.h"
#include "render/camera/Camera.h"
#include "tests/connection/LobbyWorlds.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

using ConnectionStatesTest = LobbyWorlds;

TEST_F(ConnectionStatesTest, TheClientGoesFromOfflineThroughTheLobbyIntoTheWorldAndBack) {
  Characters({"Aria"});
  EXPECT_EQ(manager->state, NetworkState::Offline);
  engine::World::Scope scope(client());
  ASSERT_TRUE(manager->StartClient());
  // Stopping at the first state after Offline makes the short Handshake visible; waiting straight
  // for Lobby would step past it.
  ASSERT_TRUE(StepUntil([&] { return manager->state != NetworkState::Offline; }));
  EXPECT_EQ(manager->state, NetworkState::Handshake) << "the login went out";
  ASSERT_TRUE(StepUntil([&] { return manager->state == NetworkState::Lobby; }));
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].account, "Aria");
  EXPECT_EQ(logins[0].version, engine::Application::version());
  EXPECT_FALSE(networkClient().ready()) << "ready waits for the selection";

  networkClient().Ready();
  networkClient().Send(CharacterSelectMsg{0});
  ASSERT_TRUE(StepUntil([&] { return manager->state == NetworkState::World; }));
  // A list that comes while in the world makes the state Lobby for the moment;
  // the frame that follows finds the local player and makes it World again.
  Characters({"Aria", "Borin"});
  // The first list went out by itself at login; this one is sent by hand over the open connection.
  net.serverConnection(0)->Send(list);
  ASSERT_TRUE(StepUntil([&] { return manager->charactersAvailableMsg.characters.size() == 2; }));
  EXPECT_EQ(manager->state, NetworkState::World);
  EXPECT_EQ(manager->selectionLocations[1]->childCount(), 1) << "its previews stand";

  net.serverConnection(0)->Disconnect();
  ASSERT_TRUE(StepUntil([&] { return manager->state == NetworkState::Offline; }));
  // A few more frames show that Offline lasts and that nothing left of the local player turns the
  // state back to World.
  net.Step(3);
  EXPECT_EQ(manager->state, NetworkState::Offline) << "the local player is gone with the connection";
  EXPECT_EQ(popup->messageText->text, "Disconnected.");
  EXPECT_TRUE(popup->panel->activeSelf());
  EXPECT_FALSE(networkClient().active());
}

TEST_F(ConnectionStatesTest, ThePasswordIsAPbkdf2HashSaltedWithTheAccount) {
  EnterLobby();
  const std::string sent = logins.at(0).password;
  // 40 hexadecimal digits stand for a hash of 20 bytes.
  EXPECT_EQ(sent.size(), 40u);
  EXPECT_EQ(sent.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(sent, Utils::PBKDF2Hash("correct horse", "kvr_salt_0123456Aria"));
  // The same password under another account must give another hash, which shows that the account
  // really enters the salt.
  EXPECT_NE(sent, Utils::PBKDF2Hash("correct horse", "kvr_salt_0123456Borin"));
  auth->loginAccount.clear();
  EXPECT_EQ(auth->PasswordHash(), Utils::PBKDF2Hash("correct horse", "kvr_salt_0123456"))
      << "without an account the salt is the fixed part alone";
  EXPECT_EQ(auth->PasswordHash().size(), 40u);
}

TEST_F(ConnectionStatesTest, TheIdentityTokenGoesOnlyToAServerTheListNamed) {
  auth->loginTokenId = "token-of-aria";
  // The first list names a different address from the one the client connects to, so the token
  // must stay out of the login.
  manager->serverList = {{"Elsewhere", "10.9.8.7:7777"}};
  engine::LogCapture log;
  EnterLobby();
  EXPECT_EQ(logins.at(0).idToken, "") << "127.0.0.1 is not on the list";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "identity token is kept back"));
  // The client has to be stopped and the stop carried out before it can log in anew; the second
  // login is then entry 1 of logins.
  manager->StopClient();
  net.Step(2);
  manager->serverList = {{"Local", "127.0.0.1:7777"}};
  EnterLobby();
  EXPECT_EQ(logins.at(1).idToken, "token-of-aria");
}

TEST_F(ConnectionStatesTest, PreviewsStandOnlyOnTheSpotsThereAre) {
  // Five characters for three spots: the whole list is kept, but just the first three get a
  // preview.
  Characters({"Aria", "Borin", "Cael", "Dara", "Eryn"});
  engine::LogCapture log;
  EnterLobby();
  EXPECT_EQ(manager->charactersAvailableMsg.characters.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    engine::Transform& spot = *manager->selectionLocations[static_cast<std::size_t>(i)];
    ASSERT_EQ(spot.childCount(), 1) << i;
    engine::SceneObject& preview = spot.GetChild(0).sceneObject();
    // The index ties a preview to its place in the character list, which is what a press on it
    // puts into selection.
    EXPECT_EQ(preview.GetComponent<SelectableCharacter>()->index, i);
    EXPECT_FLOAT_EQ(preview.GetComponent<engine::CircleCollider2D>()->radius(), 2.0f);
    EXPECT_EQ(preview.transform().position().x, spot.position().x);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "shows 3 of the 5 characters"));
  // A press on a preview's circle selects it; one beside every circle changes nothing.
  engine::World::Scope scope(client());
  auto& camera = client().CreateObject("Camera").AddComponent<engine::Camera>();
  camera.sceneObject().tag("MainCamera");
  camera.transform().position({0, 0, -10});
  // The button is held for one frame and released in the next, so that each press counts as a new
  // one. The world point is turned into a screen point because the input knows only the mouse
  // position.
  auto press = [&](engine::Vector3 at) {
    client().input().SetMousePosition(camera.WorldToScreenPoint(at));
    client().input().SetKey(engine::KeyCode::Mouse0, true);
    net.Step();
    client().input().SetKey(engine::KeyCode::Mouse0, false);
    net.Step();
  };
  // Off the centre by half a unit both ways, about 0.71 away and so well within the radius of 2.
  press(manager->selectionLocations[1]->position() + engine::Vector3{0.5f, 0.5f, 0});
  EXPECT_EQ(manager->selection, 1) << "pressing a preview selects it";
  press({1.5f, 5, 0});
  EXPECT_EQ(manager->selection, 1);

  // A list without characters clears them.
  Characters({});
  net.serverConnection(0)->Send(list);
  ASSERT_TRUE(StepUntil([&] { return manager->charactersAvailableMsg.characters.empty(); }));
  net.Step();
  EXPECT_EQ(manager->state, NetworkState::Lobby);
  // -1 means that nothing is selected; the earlier 1 would point past the end of the now empty
  // list.
  EXPECT_EQ(manager->selection, -1);
  for (const auto& spot : manager->selectionLocations) EXPECT_EQ(spot->childCount(), 0);
}

TEST_F(ConnectionStatesTest, ErrorsOpenTheUpdateScreenOrThePopupAndMayDisconnect) {
  EnterLobby();
  // The flag in the error tells whether the client is to disconnect after showing it.
  auto send = [&](ErrorMsg error) {
    net.serverConnection(0)->Send(error);
    net.Step(2);
  };
  send({"Outdated version", false});
  EXPECT_TRUE(outdated->activeSelf());
  EXPECT_FALSE(popup->panel->activeSelf()) << "the update screen instead of a pop-up";
  // The first of these opens the pop-up and sets its text; the second finds it open and is joined
  // on with a semicolon and a line break.
  send({"Name is taken", false});
  send({"Too many characters", false});
  EXPECT_EQ(popup->messageText->text, "Name is taken;\nToo many characters") << "an open pop-up adds the text";
  EXPECT_TRUE(networkClient().active());
  send({"Account in use", true});
  EXPECT_FALSE(networkClient().active()) << "the message asked for the disconnect";
  EXPECT_EQ(manager->state, NetworkState::Offline);
  // The disconnect adds its own line after the error that caused it, so the reason stays readable.
  EXPECT_EQ(popup->messageText->text, "Name is taken;\nToo many characters;\nAccount in use;\nDisconnected.");
}

}  // namespace
}  // namespace kv
