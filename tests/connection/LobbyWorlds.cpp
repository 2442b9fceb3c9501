/*
 * Builds the two connected worlds that the lobby tests run in: a server that answers logins from a
 * prepared list and records requests, and a client with its manager, authenticator, pop-up and
 * selection spots. The constructor registers the handlers and starts listening before it creates
 * the client objects. A test then fills the list with Characters and calls EnterLobby, which
 * starts the client and waits for the lobby state.
 */
#include "tests/connection/LobbyWorlds.h"

#include "app/GameTypes.h"
#include "connection/LoginSuccessMsg.h"
#include "net/NetworkConnection.h"
#include "ui/widgets/Text.h"

namespace kv {

LobbyWorlds::LobbyWorlds() {
  RegisterGameTypes();
  auto& server = net.server();
  // Accepts whatever login arrives and sends the confirmation before the list. The list is read at
  // that moment, so a later change reaches the client only if the test sends it.
  server.RegisterHandler<LoginMsg>(
      [this](engine::NetworkConnection& connection, const LoginMsg& login) {
        logins.push_back(login);
        connection.Send(LoginSuccessMsg{});
        connection.Send(list);
      },
      false);
  // Records the index without looking it up in the list, and gives the connection the same
  // template unit whichever character was chosen.
  server.RegisterHandler<CharacterSelectMsg>([this](engine::NetworkConnection& connection, const CharacterSelectMsg& m) {
    selections.push_back(m);
    net.server().AddPlayerForConnection(connection, net.serverWorld.Instantiate(net.unitTemplate()));
  });
  server.RegisterHandler<CharacterCreateMsg>([this](const CharacterCreateMsg& m) { creations.push_back(m); });
  server.RegisterHandler<CharacterDeleteMsg>([this](const CharacterDeleteMsg& m) { deletions.push_back(m); });
  // An EXPECT because googletest's ASSERT macros return from the function, which a constructor
  // does not allow.
  EXPECT_TRUE(server.Listen(net.serverTransport, "127.0.0.1", engine::nettest::kPort));

  engine::World::Scope scope(client());
  engine::SceneObject& network = client().CreateObject("NetworkManager");
  auth = &network.AddComponent<NetworkAuthenticatorMMO>();
  manager = &network.AddComponent<NetworkManagerMMO>();
  manager->transport(&net.clientTransport(0));
  manager->networkAddress = "127.0.0.1";
  manager->networkPort = engine::nettest::kPort;
  manager->serverList = {{"Local", "127.0.0.1"}};
  manager->playerPrefab = &net.unitTemplate();
  auth->manager = manager;
  auth->passwordSalt = "kvr_salt_0123456";
  auth->loginAccount = "Aria";
  auth->loginPassword = "correct horse";

  engine::SceneObject& popupObject = client().CreateObject("Popup");
  popup = &popupObject.AddComponent<UIPopup>();
  engine::SceneObject& panel = client().CreateObject("Panel", &popupObject.transform());
  panel.SetActive(false);
  popup->panel = panel;
  popup->messageText = client().CreateObject("Message", &panel.transform()).AddComponent<ui::Text>();
  manager->uiPopup = popup;
  outdated = &client().CreateObject("OutdatedVersion");
  outdated->SetActive(false);
  manager->uiOutdatedVersion = *outdated;

  engine::SceneObject& markers = client().CreateObject("Markers");
  // Places the spots at x = 0, 3 and 6. The markers are added in the same order, so child i of the
  // marker parent is Marker i.
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& spot = client().CreateObject("Spot" + std::to_string(i));
    spot.transform().position({static_cast<float>(i) * 3, 0, 0});
    manager->selectionLocations.emplace_back(spot.transform());
    client().CreateObject("Marker" + std::to_string(i), &markers.transform());
  }
  manager->selectionLocationsSelected = markers.transform();
}

// Replaces the whole list and sends nothing. Each character is a level 7 Warrior without
// equipment.
void LobbyWorlds::Characters(const std::vector<std::string>& names) {
  list.characters.clear();
  for (const std::string& name : names) list.characters.push_back({name, 7, "Warrior", {}});
}

void LobbyWorlds::EnterLobby() {
  engine::World::Scope scope(client());
  // A failed ASSERT leaves only this function, so the calling test carries on after it.
  ASSERT_TRUE(manager->StartClient());
  ASSERT_TRUE(StepUntil([&] { return manager->state == NetworkState::Lobby; }));
}

}  // namespace kv
