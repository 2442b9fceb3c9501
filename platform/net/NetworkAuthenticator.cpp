/*
 * Supplies the base steps of authentication: the client step accepts the world's connection at
 * once, rejecting closes it, and a list of references keeps one side from subscribing twice.
 */
#include "net/NetworkAuthenticator.h"

#include "engine/scene/World.h"
#include "net/NetworkClient.h"
#include "net/NetworkConnection.h"

namespace engine {

void NetworkAuthenticator::OnClientAuthenticate() {
  if (NetworkConnection* connection = world().Get<NetworkClient>().connection()) ClientAccept(*connection);
}

void NetworkAuthenticator::ServerReject(NetworkConnection& connection) { connection.Disconnect(); }

void NetworkAuthenticator::ClientReject(NetworkConnection&) { world().Get<NetworkClient>().Disconnect(); }

bool AuthenticatorListening::Begin(NetworkAuthenticator& authenticator) {
  // Drops references whose authenticator is gone, so dead entries do not pile up.
  std::erase_if(listenedTo_, [](const Ref<NetworkAuthenticator>& ref) { return !ref; });
  for (const auto& ref : listenedTo_)
    if (ref.get() == &authenticator) return false;
  listenedTo_.emplace_back(authenticator);
  return true;
}

}  // namespace engine
