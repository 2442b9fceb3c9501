#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "server/accounts/AccountDatabase.h"
#include "server/accounts/IdentityCheck.h"
#include "services/WorkerQueue.h"

namespace engine {
class NetworkConnection;
class Template;
}  // namespace engine

namespace kv {

class NetworkAuthenticatorMMO;
class NetworkManagerMMO;
class Player;
struct CharacterCreateMsg;
struct CharacterDeleteMsg;
struct CharacterSelectMsg;
struct LoginMsg;

struct LobbySettings {
  // Threads that hash passwords, off the game's frame.
  unsigned hashThreads = 2;
  std::int32_t passwordIterations = StoredPassword::kDefaultIterations;
  // Logins being checked at once; more are refused as a busy server.
  std::size_t maxPendingLogins = 256;
  // The time a frame may spend on clients taking the world's state, characters
  // made and players entering; the rest wait in line for the next frames (see
  // engine::AdmissionQueue).
  std::chrono::microseconds admissionTime{4000};
};

// The stand-in game server's login and lobby, on the network manager's object:
// accounts registered at their first login, the character list, creation,
// deletion and selection, and the saving of the characters that play (when
// their client goes, every saveInterval seconds and when the lobby goes).
// Every message is checked before anything changes; a refused one is answered
// with ErrorMsg and changes nothing, in the world or in the database.
class LobbyServer : public engine::Component {
 public:
  // Starts serving the world's server, which must be active: registers the
  // messages and takes the connections' departures.
  void Open(std::unique_ptr<AccountDatabase> database, std::unique_ptr<IdentityCheck> identity,
            LobbySettings settings = {});
  bool open() const { return database_ != nullptr; }

  // Saves every character that plays, and those an earlier save could not
  // keep; false, logged, when the database refused (they are tried again).
  bool SaveAll();

  // For tests: waits for the password checks under way, then lets the next frame finish them.
  void WaitForLoginChecks() { workers_->WaitIdle(); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Playing {
    std::string account;
    std::int64_t characterId = 0;
    engine::Ref<Player> player;
  };

  void OnLogin(engine::NetworkConnection& connection, const LoginMsg& message);
  void FinishLogin(int connectionId, const std::string& account, std::function<bool()> storeAccount, bool matched);
  void OnCreate(engine::NetworkConnection& connection, const CharacterCreateMsg& message);
  void OnDelete(engine::NetworkConnection& connection, const CharacterDeleteMsg& message);
  void OnSelect(engine::NetworkConnection& connection, const CharacterSelectMsg& message);
  void OnDisconnected(engine::NetworkConnection& connection);

  // What the connection may do in the lobby: its account, or none (refused, logged).
  const std::string* LobbyAccount(const engine::NetworkConnection& connection, const char* what) const;
  // The account's characters as the lobby lists them (at most characterLimit).
  std::vector<CharacterRecord> Listed(const std::string& account);
  void SendCharacters(engine::NetworkConnection& connection, const std::vector<CharacterRecord>& listed);
  void Refuse(engine::NetworkConnection& connection, const std::string& text, bool disconnect);
  const engine::Template* ClassTemplate(const std::string& className) const;
  bool AccountBusy(const std::string& account) const;
  double Now() const;
  // Writes the records, keeping those it could not for the next try.
  bool Save(std::vector<CharacterRecord> records);

  NetworkManagerMMO* manager_ = nullptr;
  NetworkAuthenticatorMMO* authenticator_ = nullptr;
  std::unique_ptr<AccountDatabase> database_;
  std::unique_ptr<IdentityCheck> identity_;
  std::unique_ptr<engine::WorkerQueue> workers_;
  LobbySettings settings_;
  // Login checks under way, by connection id.
  std::map<int, std::string> checking_;
  std::map<int, Playing> playing_;
  std::vector<CharacterRecord> unsaved_;
  double lastSave_ = 0;
  std::function<void(engine::NetworkConnection&)> previousDisconnected_;
};

}  // namespace kv
