#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "connection/CharacterCreateMsg.h"
#include "connection/CharacterDeleteMsg.h"
#include "connection/CharacterSelectMsg.h"
#include "connection/CharactersAvailableMsg.h"
#include "connection/LoginMsg.h"
#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "hud/UIPopup.h"
#include "tests/support/NetTestWorlds.h"

namespace kv {

// A server world that answers as a game server would (its answers set by the
// test) and a client world with the game's network manager, authenticator,
// error pop-up, update screen and three selection spots with their markers.
class LobbyWorlds : public ::testing::Test {
 protected:
  LobbyWorlds();

  engine::World& client() { return net.clientWorld(0); }
  engine::NetworkClient& networkClient() { return net.client(0); }
  // The character list the server sends after a login, of characters named as given.
  void Characters(const std::vector<std::string>& names);
  // Starts the client and steps until it is in the lobby.
  void EnterLobby();
  bool StepUntil(const std::function<bool()>& done) { return net.StepUntil(done); }

  engine::nettest::NetTestWorlds net{1};
  NetworkManagerMMO* manager = nullptr;
  NetworkAuthenticatorMMO* auth = nullptr;
  UIPopup* popup = nullptr;
  engine::SceneObject* outdated = nullptr;

  // What the server received, and what it answers.
  std::vector<LoginMsg> logins;
  std::vector<CharacterSelectMsg> selections;
  std::vector<CharacterCreateMsg> creations;
  std::vector<CharacterDeleteMsg> deletions;
  CharactersAvailableMsg list;
};

}  // namespace kv
