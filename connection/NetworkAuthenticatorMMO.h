#pragma once

#include <string>

#include "engine/scene/Object.h"
#include "net/NetworkAuthenticator.h"

namespace kv {

class NetworkManagerMMO;
struct LoginSuccessMsg;

// The game's authenticator: the client's first message of every connection is
// the login (identity token, account, password hash, version); the server's
// login success lets the connection in.
class NetworkAuthenticatorMMO : public engine::NetworkAuthenticator {
 public:
  engine::Ref<NetworkManagerMMO> manager;
  std::string loginAccount;
  // What the password hash is made of; never sent, shown or logged.
  std::string loginPassword;
  std::string loginTokenId;
  // The fixed part of the hash's salt, a setting of the deployment shared with
  // the server: 16 lower-case letters, digits and underscores.
  std::string passwordSalt;
  int accountMaxLength = 16;

  // --- The client ---
  // PBKDF2 of loginPassword over passwordSalt followed by the account: 40
  // upper-case hexadecimal digits.
  std::string PasswordHash() const;
  void OnStartClient() override;
  // The transport has connected: the login goes out and the state is Handshake.
  void OnClientAuthenticate() override;
  void OnClientLoginSuccess(const LoginSuccessMsg& message);

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
