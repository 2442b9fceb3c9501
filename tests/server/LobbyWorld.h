#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "connection/CharactersAvailableMsg.h"
#include "connection/ErrorMsg.h"
#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "server/lobby/LobbyServer.h"
#include "tests/core/definitions/DefinitionFixture.h"
#include "tests/support/NetTestWorlds.h"

namespace kv::test {

// What one client heard from the server.
struct Heard {
  int loginSuccesses = 0;
  int created = 0;
  std::vector<ErrorMsg> errors;
  std::vector<CharactersAvailableMsg> lists;
};

// The lobby's data: three classes with a template each (a warrior start
// position at (5, 7), another for rogues at (-3, 2)), two bodies, one beard and
// two hairs, a starting potion, a skill "Strike" and a buff "Ward".
class LobbyData {
 public:
  LobbyData();
  TempResources resources;
};

// A stand-in server over loopback with its database in `folder`, and clients
// that log in, create, delete and select. Step advances a tenth of a second.
class LobbyWorld {
 public:
  explicit LobbyWorld(const std::filesystem::path& folder, int clients = 2, LobbySettings settings = Fast());
  ~LobbyWorld();

  static LobbySettings Fast();
  std::filesystem::path database() const { return folder_ / "korvanth.db"; }

  void Step(int frames = 1);
  // Connects client i and sends its login; steps until the server answered.
  void Login(int i, const std::string& account, const std::string& password = "secret",
             const std::string& version = {}, const std::string& token = {});
  // Sends the message from client i and steps until the server answered (a list, an
  // error, its player, a disconnect) or five seconds passed.
  template <class T>
  void Send(int i, const T& message) {
    const Heard before = heard[static_cast<std::size_t>(i)];
    net.client(i).Send(message);
    StepUntilHeard(i, before);
  }
  const CharactersAvailableMsg& LastList(int i) const { return heard[static_cast<std::size_t>(i)].lists.back(); }
  // The player object the server made for client i, or none.
  Player* ServerPlayer(int i);

  engine::nettest::NetTestWorlds net;
  NetworkManagerMMO* manager = nullptr;
  NetworkAuthenticatorMMO* authenticator = nullptr;
  LobbyServer* lobby = nullptr;
  std::vector<Heard> heard;

 private:
  void StepUntilHeard(int i, const Heard& before);

  std::filesystem::path folder_;
};

}  // namespace kv::test
