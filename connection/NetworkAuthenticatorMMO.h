#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/Object.h"
#include "net/NetworkAuthenticator.h"

namespace kv {

class NetworkManagerMMO;

// The game's authenticator. On a server it lets no connection in by itself: the
// game server checks the login message and then invokes serverAuthenticated.
class NetworkAuthenticatorMMO : public engine::NetworkAuthenticator {
 public:
  engine::Ref<NetworkManagerMMO> manager;
  std::string loginAccount;
  std::string loginPassword;
  std::string loginTokenId;
  // The fixed part of the password hash's salt, shared with the server.
  std::string passwordSalt = "kvr_salt_8c1e2a7";
  std::int32_t accountMaxLength = 16;

  // At most accountMaxLength ASCII letters, digits and underscores.
  bool IsAllowedAccountName(const std::string& account) const;
  // The account waits in the manager's lobby or plays a character.
  bool AccountLoggedIn(const std::string& account) const;

  void OnServerAuthenticate(engine::NetworkConnection&) override {}

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
