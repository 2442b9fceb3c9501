#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Object.h"

namespace engine {

class NetworkAuthenticator;
class NetworkConnection;
class Template;
class Transform;
class Transport;
class World;

enum class PlayerSpawnMethod : std::uint8_t { Random, RoundRobin };

template <>
struct EnumText<PlayerSpawnMethod> {
  static std::string_view Name(PlayerSpawnMethod method) {
    return method == PlayerSpawnMethod::RoundRobin ? "RoundRobin" : "Random";
  }
  static std::optional<PlayerSpawnMethod> Parse(std::string_view text) {
    if (text == "Random") return PlayerSpawnMethod::Random;
    if (text == "RoundRobin") return PlayerSpawnMethod::RoundRobin;
    return std::nullopt;
  }
};

// One per world: starts and stops the world's server and client (or both, a
// host) and is where a game steps in when connections come, go, get ready and ask
// for a player. The protected hooks are the steps a game's manager overrides; each
// does the layer's default shown beside it. A second manager in a world destroys
// itself with a warning.
class NetworkManager : public Component {
 public:
  std::string networkAddress = "localhost";  // where a client connects
  std::uint16_t networkPort = 7777;
  std::string serverBindAddress = "127.0.0.1";  // where a server listens
  std::int32_t maxConnections = 100;
  bool autoCreatePlayer = true;
  PlayerSpawnMethod playerSpawnMethod = PlayerSpawnMethod::Random;
  const Template* playerPrefab = nullptr;
  std::vector<const Template*> spawnPrefabs;

  // The world's manager, or none.
  static NetworkManager* singleton(const World& world);

  // Set by the program, and outliving the world. Without one a server serves
  // only a host's own client and a client cannot start.
  Transport* transport() const { return transport_; }
  void transport(Transport* value) { transport_ = value; }
  // The one on this object unless another is given.
  NetworkAuthenticator* authenticator() const { return authenticator_.get(); }
  void authenticator(NetworkAuthenticator* value) { authenticator_ = value; }

  bool StartServer();
  bool StartClient();
  bool StartHost();
  void StopServer();
  void StopClient();
  void StopHost();
  bool isNetworkActive() const;
  // Connections that have a player object.
  int numPlayers() const;
  // A registered start position by playerSpawnMethod, or none.
  Transform* GetStartPosition();

  void Fields(FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

  virtual void OnStartServer() {}
  virtual void OnStopServer() {}
  virtual void OnStartClient() {}
  virtual void OnStopClient() {}
  virtual void OnStartHost() {}
  virtual void OnStopHost() {}
  // An authenticated connection came in: nothing.
  virtual void OnServerConnect(NetworkConnection& connection);
  // A connection went: its objects are destroyed.
  virtual void OnServerDisconnect(NetworkConnection& connection);
  // A client said it is ready: it gets its objects.
  virtual void OnServerReady(NetworkConnection& connection);
  // A client asked for its player: playerPrefab at a start position.
  virtual void OnServerAddPlayer(NetworkConnection& connection);
  // The client's connection is authenticated: ready, and ask for a player when autoCreatePlayer.
  virtual void OnClientConnect(NetworkConnection& connection);
  // The client lost its connection: the client stops.
  virtual void OnClientDisconnect(NetworkConnection& connection);
  // The server made the client not ready: nothing.
  virtual void OnClientNotReady(NetworkConnection& connection);
  // The server changed the scene: as when connecting.
  virtual void OnClientSceneChanged(NetworkConnection& connection);

 private:
  void PrepareServer();
  void PrepareClient();

  Transport* transport_ = nullptr;
  Ref<NetworkAuthenticator> authenticator_;
  std::size_t nextStartPosition_ = 0;
};

}  // namespace engine
