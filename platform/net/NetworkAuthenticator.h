#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class NetworkConnection;

// Listeners called in the order they were added.
class ConnectionEvent {
 public:
  using Listener = std::function<void(NetworkConnection&)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void Invoke(NetworkConnection& connection) const {
    // A listener may add listeners; those wait for the next time.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) listeners_[i](connection);
  }

 private:
  std::vector<Listener> listeners_;
};

// The steps of letting a connection in, which a game's authenticator overrides.
// The server and the client of the world it is given to call them: the server
// when a client connects, the client when its transport has connected. Either
// side lets the connection in by invoking its event (ServerAccept, ClientAccept);
// until then the connection's messages that need authentication are refused.
// This base lets every connection in at once.
class NetworkAuthenticator : public Component {
 public:
  // Listened to by the server and the client it is given to.
  ConnectionEvent serverAuthenticated;
  ConnectionEvent clientAuthenticated;

  virtual void OnStartServer() {}
  virtual void OnStopServer() {}
  virtual void OnStartClient() {}
  virtual void OnStopClient() {}

  // Server: a client has connected.
  virtual void OnServerAuthenticate(NetworkConnection& connection) { ServerAccept(connection); }
  // Client: the transport has connected (the connection is the world's
  // NetworkClient's).
  virtual void OnClientAuthenticate();

 protected:
  void ServerAccept(NetworkConnection& connection) { serverAuthenticated.Invoke(connection); }
  // Closes the connection.
  void ServerReject(NetworkConnection& connection);
  void ClientAccept(NetworkConnection& connection) { clientAuthenticated.Invoke(connection); }
  // Stops the client.
  void ClientReject(NetworkConnection& connection);
};

// The authenticators whose events one side already listens to, so that giving it
// the same one twice does not subscribe twice.
class AuthenticatorListening {
 public:
  // True when the side did not listen to it yet; it counts as listened to now.
  bool Begin(NetworkAuthenticator& authenticator);

 private:
  std::vector<Ref<NetworkAuthenticator>> listenedTo_;
};

}  // namespace engine
