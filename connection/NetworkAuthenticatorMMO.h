#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/Object.h"
#include "net/NetworkAuthenticator.h"

namespace kv {

class NetworkManagerMMO;
struct LoginSuccessMsg;

// The game's authenticator. The client's first message of every connection is
// the login (identity token, account, password hash, version); the server's
// login success lets the connection in. On a server it lets no connection in by
// itself: the game server checks the login message and then invokes
// serverAuthenticated.
class NetworkAuthenticatorMMO : public engine::NetworkAuthenticator {
 public:
  engine::Ref<NetworkManagerMMO> manager;
  std::string loginAccount;
  // What the password hash is made of; never sent, shown or logged.
  std::string loginPassword;
  std::string loginTokenId;
  // The fixed part of the password hash's salt, shared with the server.
  std::string passwordSalt = "kvr_salt_8c1e2a7";
  std::int32_t accountMaxLength = 16;

  // --- The client ---
  // PBKDF2 of loginPassword over passwordSalt followed by the account: 40
  // upper-case hexadecimal digits.
  std::string PasswordHash() const;
  void OnStartClient() override;
  // The transport has connected: the login goes out and the state is Handshake.
  void OnClientAuthenticate() override;
  void OnClientLoginSuccess(const LoginSuccessMsg& message);

  // --- The server ---
  // At most accountMaxLength ASCII letters, digits and underscores.
  bool IsAllowedAccountName(const std::string& account) const;
  // The account waits in the manager's lobby or plays a character.
  bool AccountLoggedIn(const std::string& account) const;

  void OnServerAuthenticate(engine::NetworkConnection&) override {}

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
