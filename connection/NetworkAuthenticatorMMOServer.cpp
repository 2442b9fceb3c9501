/*
 * Answers two questions about an account, whether its name has an allowed form and whether it is
 * already in use, and lists the fields added to the base authenticator. An account is in use when
 * it waits in the manager's lobby map or belongs to a live server player.
 */
#include <algorithm>

#include "connection/NameRule.h"
#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "engine/scene/World.h"
#include "player/OnlinePlayers.h"
#include "player/Player.h"

namespace kv {

void NetworkAuthenticatorMMO::Fields(engine::FieldVisitor& visitor) {
  engine::NetworkAuthenticator::Fields(visitor);
  visitor.Field("manager", manager);
  visitor.Field("loginAccount", loginAccount);
  visitor.Field("loginPassword", loginPassword);
  visitor.Field("loginTokenId", loginTokenId);
  visitor.Field("passwordSalt", passwordSalt);
  visitor.Field("accountMaxLength", accountMaxLength);
}

bool NetworkAuthenticatorMMO::IsAllowedAccountName(const std::string& account) const {
  // The sign is tested before the cast, because -1 as size_t would become a huge limit. A negative
  // accountMaxLength refuses every name instead.
  return accountMaxLength >= 0 && IsAllowedName(account, static_cast<std::size_t>(accountMaxLength));
}

bool NetworkAuthenticatorMMO::AccountLoggedIn(const std::string& account) const {
  if (const NetworkManagerMMO* lobbyOf = manager.get()) {
    for (const auto& [connection, waiting] : lobbyOf->lobby)
      if (waiting == account) return true;
  }
  // The server's players in the registry of online players are the online ones.
  const auto& online = world().Get<OnlinePlayers>().all();
  return std::any_of(online.begin(), online.end(), [&](const auto& entry) {
    const Player* player = entry.second;
    // A player whose object is being destroyed no longer holds its account, even while the
    // registry still lists it.
    return player->isServer() && !player->sceneObject().isDestroying() && player->account == account;
  });
}

}  // namespace kv
