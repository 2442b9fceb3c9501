#include "platform/net/NetworkAuthenticator.h"

#include "platform/engine/World.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkConnection.h"

namespace engine {

void NetworkAuthenticator::OnClientAuthenticate() {
  if (NetworkConnection* connection = world().Get<NetworkClient>().connection()) ClientAccept(*connection);
}

void NetworkAuthenticator::ServerReject(NetworkConnection& connection) { connection.Disconnect(); }

void NetworkAuthenticator::ClientReject(NetworkConnection&) { world().Get<NetworkClient>().Disconnect(); }

}  // namespace engine
