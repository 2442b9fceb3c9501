/*
 * Takes a login message through cheap checks on the frame, hands the password hashing to a worker
 * and completes the login in a continuation on a later frame. OnLogin refuses what it can at once,
 * then reserves the account in checking_. The worker only compares or derives a hash; the lobby's
 * maps, the connection and the account's storage are touched again in FinishLogin. That method
 * frees the reservation, finds the connection again by id and either refuses it or moves it to the
 * lobby with its character list.
 */
#include <algorithm>
#include <functional>
#include <cctype>
#include <optional>

#include "connection/LoginMsg.h"
#include "connection/LoginSuccessMsg.h"
#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/NetworkConnection.h"
#include "net/NetworkServer.h"
#include "server/lobby/LobbyServer.h"

namespace kv {
namespace {

// 40 upper-case hexadecimal digits, as every client sends.
bool IsPasswordHash(const std::string& password) {
  // The lambda takes unsigned char because std::isdigit is undefined for negative values.
  // Lower-case digits fail the test.
  return password.size() == 40 && std::all_of(password.begin(), password.end(), [](unsigned char c) {
           return std::isdigit(c) || (c >= 'A' && c <= 'F');
         });
}

}  // namespace

// An account counts as busy while it is logged in, has a character in playing_, or has a password
// check under way. checking_ is keyed by connection id, so its values have to be scanned.
bool LobbyServer::AccountBusy(const std::string& account) const {
  if (authenticator_->AccountLoggedIn(account)) return true;
  for (const auto& [id, playing] : playing_)
    if (playing.account == account) return true;
  return std::any_of(checking_.begin(), checking_.end(), [&](const auto& entry) { return entry.second == account; });
}

void LobbyServer::OnLogin(engine::NetworkConnection& connection, const LoginMsg& message) {
  const int id = connection.connectionId();
  // A repeated login gets no reply and leaves the first one running, so a connection has at most
  // one entry in checking_.
  if (connection.isAuthenticated() || checking_.contains(id)) {
    engine::Log::Warning("server: a second login on connection {} refused", id);
    return;
  }
  if (message.version != engine::Application::version()) return Refuse(connection, "Outdated version", true);
  if (!message.idToken.empty() && !identity_->Verify(message.idToken, message.account))
    return Refuse(connection, "Sign-in could not be verified", true);
  if (!authenticator_->IsAllowedAccountName(message.account)) return Refuse(connection, "Invalid account name", true);
  if (!IsPasswordHash(message.password)) return Refuse(connection, "Invalid password", true);
  if (AccountBusy(message.account)) return Refuse(connection, "Account already logged in", true);
  // Tested before the insertion below, so with a limit of 256 the 257th pending login is refused.
  if (checking_.size() >= settings_.maxPendingLogins) return Refuse(connection, "Server is busy, try again", true);
  std::optional<StoredPassword> stored;
  try {
    stored = database_->FindAccount(message.account);
  } catch (const DatabaseError& error) {
    engine::Log::Error("server: {}", error.what());
    return Refuse(connection, "The server cannot sign you in now", true);
  }
  // Reserves the account until FinishLogin erases the entry; a second connection naming it
  // meanwhile is stopped by AccountBusy.
  checking_[id] = message.account;
  // Hashing takes long: a worker does it, the frame goes on.
  // The continuation runs at a later frame's start: the lobby may be gone by then.
  workers_->Post([lobby = engine::Ref<LobbyServer>(this), id, account = message.account, password = message.password,
                  stored, iterations = settings_.passwordIterations]() -> engine::WorkerQueue::Continuation {
    // Stays empty for an account that exists, which is how FinishLogin tells a login from a
    // registration. It is called there and not on the worker.
    std::function<bool()> storeAccount;
    bool matched = true;
    if (stored) {
      matched = stored->Matches(password);
    } else {
      StoredPassword made = StoredPassword::Make(password, iterations);
      storeAccount = [lobby, account, made] { return lobby->database_->AddAccount(account, made); };
    }
    return [lobby, id, account, storeAccount, matched] {
      if (lobby && lobby->open()) lobby->FinishLogin(id, account, storeAccount, matched);
    };
  });
}

void LobbyServer::FinishLogin(int connectionId, const std::string& account, std::function<bool()> storeAccount,
                              bool matched) {
  // Erased before any return, so every outcome releases the account for another try.
  checking_.erase(connectionId);
  const auto& connections = world().Get<engine::NetworkServer>().connections();
  // The client may have left during the hashing, so only the id was kept and the connection is
  // looked up afresh.
  auto found = connections.find(connectionId);
  if (found == connections.end() || !found->second->isOpen()) return;
  engine::NetworkConnection& connection = *found->second;
  if (!matched) {
    engine::Log::Info("server: login of {} on connection {} refused: another password", account, connectionId);
    return Refuse(connection, "Wrong password", true);
  }
  std::vector<CharacterRecord> listed;
  try {
    if (storeAccount && !storeAccount()) return Refuse(connection, "Account already logged in", true);
    listed = Listed(account);
  } catch (const DatabaseError& error) {
    engine::Log::Error("server: {}", error.what());
    return Refuse(connection, "The server cannot sign you in now", true);
  }
  engine::Log::Info("server: {} {} on connection {}", account, storeAccount ? "registered" : "logged in",
                    connectionId);
  // The account is recorded before the event is raised, so its handlers can already find it.
  manager_->lobby[&connection] = account;
  authenticator_->serverAuthenticated.Invoke(connection);
  connection.Send(LoginSuccessMsg{});
  SendCharacters(connection, listed);
}

}  // namespace kv
