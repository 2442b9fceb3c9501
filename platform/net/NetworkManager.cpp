/*
 * Takes a world's server and client from the manager's settings to a running session, and answers
 * their connection events. A start call first copies settings, authenticator and hooks into the
 * server or client, then opens it; from there the hooks lead back into the virtual On... methods,
 * whose defaults ready clients and create or destroy players. The server and client are looked up
 * in the world on each call, so the manager keeps no pointer to them. Their hooks capture the
 * manager, so they are emptied when it is destroyed.
 */
#include "net/NetworkManager.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/math/Random.h"
#include "engine/assets/Template.h"
#include "engine/scene/World.h"
#include "net/NetworkAuthenticator.h"
#include "net/NetworkClient.h"
#include "net/NetworkConnection.h"
#include "net/NetworkServer.h"
#include "net/NetworkStartPosition.h"

namespace engine {
namespace {

// The per-world slot that singleton reads and Awake fills.
struct ManagerOfWorld {
  explicit ManagerOfWorld(World&) {}
  Ref<NetworkManager> manager;
};

}  // namespace

// Null both when the world has no slot yet and when the slot's reference is empty.
NetworkManager* NetworkManager::singleton(const World& world) {
  const ManagerOfWorld* slot = world.Find<ManagerOfWorld>();
  return slot ? slot->manager.get() : nullptr;
}

// The transport and the authenticator are not among the fields: they are set in code or, for the
// authenticator, found in Awake.
void NetworkManager::Fields(FieldVisitor& visitor) {
  visitor.Field("networkAddress", networkAddress);
  visitor.Field("networkPort", networkPort);
  visitor.Field("serverBindAddress", serverBindAddress);
  visitor.Field("maxConnections", maxConnections);
  visitor.Field("autoCreatePlayer", autoCreatePlayer);
  visitor.Field("playerSpawnMethod", playerSpawnMethod);
  visitor.Field("playerPrefab", playerPrefab);
  visitor.Field("spawnPrefabs", spawnPrefabs);
}

void NetworkManager::Awake() {
  ManagerOfWorld& slot = world().Get<ManagerOfWorld>();
  // The first manager to wake keeps the slot; a later one returns before it touches the slot or
  // looks for an authenticator.
  if (slot.manager && slot.manager.get() != this) {
    Log::Warning("a second NetworkManager (\"{}\") in the world destroys itself", sceneObject().name());
    world().Destroy(sceneObject());
    return;
  }
  slot.manager = this;
  // An authenticator given before Awake is kept.
  if (!authenticator_) authenticator_ = GetComponent<NetworkAuthenticator>();
}

void NetworkManager::OnDestroy() {
  // A duplicate that Awake turned away must not empty the hooks of the manager in charge.
  if (singleton(world()) != this) return;
  if (NetworkServer* server = world().Find<NetworkServer>()) server->hooks = {};
  if (NetworkClient* client = world().Find<NetworkClient>()) client->hooks = {};
}

void NetworkManager::PrepareServer() {
  NetworkServer& server = world().Get<NetworkServer>();
  // Clamped before the cast: -1 would otherwise become a huge unsigned limit, while here it
  // becomes 0.
  server.maxConnections = static_cast<std::size_t>(std::max(0, maxConnections));
  server.authenticator(authenticator_.get());
  server.hooks = {
      [this](NetworkConnection& c) { OnServerConnect(c); },
      [this](NetworkConnection& c) { OnServerDisconnect(c); },
      [this](NetworkConnection& c) { OnServerReady(c); },
      [this](NetworkConnection& c) { OnServerAddPlayer(c); },
  };
}

void NetworkManager::PrepareClient() {
  NetworkClient& client = world().Get<NetworkClient>();
  client.authenticator(authenticator_.get());
  // Templates are registered before the client connects, so that spawn messages can find them by
  // asset id.
  if (playerPrefab) client.RegisterPrefab(*playerPrefab);
  for (const Template* prefab : spawnPrefabs)
    if (prefab) client.RegisterPrefab(*prefab);
  client.hooks = {
      [this](NetworkConnection& c) { OnClientConnect(c); },
      [this](NetworkConnection& c) { OnClientDisconnect(c); },
      [this](NetworkConnection& c) { OnClientNotReady(c); },
      [this](NetworkConnection& c, const SceneMessage&) { OnClientSceneChanged(c); },
  };
}

bool NetworkManager::StartServer() {
  World::Scope scope(world());
  NetworkServer& server = world().Get<NetworkServer>();
  if (server.active()) {
    Log::Warning("StartServer ignored: the server is already active");
    return false;
  }
  // Comes before Listen or Start, so that the first connection already meets the limit, the
  // authenticator and the hooks.
  PrepareServer();
  if (transport_) {
    if (!server.Listen(*transport_, serverBindAddress, networkPort)) return false;
  } else {
    server.Start();
  }
  // Runs once the server is open but before the scene's objects are spawned; a failed Listen never
  // gets here.
  OnStartServer();
  server.SpawnSceneObjects();
  return true;
}

bool NetworkManager::StartClient() {
  World::Scope scope(world());
  if (!transport_) {
    Log::Error("StartClient needs a transport");
    return false;
  }
  NetworkClient& client = world().Get<NetworkClient>();
  if (client.active()) {
    Log::Warning("StartClient ignored: the client is already active");
    return false;
  }
  PrepareClient();
  // The game's hook runs before the connection attempt, so what it sets up is in place when
  // OnClientConnect comes.
  OnStartClient();
  client.Connect(*transport_, networkAddress, networkPort);
  return true;
}

bool NetworkManager::StartHost() {
  World::Scope scope(world());
  // The server must be up before the client joins it. OnStartServer has thus already run when
  // OnStartHost does, and the client goes through ConnectHost, not the transport.
  if (!StartServer()) return false;
  PrepareClient();
  OnStartHost();
  OnStartClient();
  return world().Get<NetworkClient>().ConnectHost();
}

void NetworkManager::StopServer() {
  World::Scope scope(world());
  NetworkServer* server = world().Find<NetworkServer>();
  if (!server || !server->active()) return;
  // The game is told while the server is still active and its connections can still be reached.
  OnStopServer();
  server->Stop();
}

void NetworkManager::StopClient() {
  World::Scope scope(world());
  NetworkClient* client = world().Find<NetworkClient>();
  if (!client || !client->active()) return;
  OnStopClient();
  client->Disconnect();
}

void NetworkManager::StopHost() {
  OnStopHost();
  // The client leaves before its server goes. Both calls do nothing for a side that is not active,
  // but OnStopHost runs regardless.
  StopClient();
  StopServer();
}

bool NetworkManager::isNetworkActive() const {
  return NetworkServer::ActiveIn(world()) || NetworkClient::ActiveIn(world());
}

int NetworkManager::numPlayers() const {
  const NetworkServer* server = world().Find<NetworkServer>();
  if (!server) return 0;
  // Connections without an identity, such as those that have not asked for a player, are not
  // counted.
  return static_cast<int>(std::count_if(server->connections().begin(), server->connections().end(),
                                        [](const auto& entry) { return entry.second->identity() != nullptr; }));
}

Transform* NetworkManager::GetStartPosition() {
  const auto& positions = NetworkStartPosition::All(world());
  if (positions.empty()) return nullptr;
  if (playerSpawnMethod == PlayerSpawnMethod::Random)
    return positions[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(positions.size())))];
  // The index is wrapped on use as well, since the list may have shrunk: with 2 kept and only 2
  // positions left, 2 % 2 picks position 0 and the next index is 1.
  Transform* chosen = positions[nextStartPosition_ % positions.size()];
  nextStartPosition_ = (nextStartPosition_ + 1) % positions.size();
  return chosen;
}

void NetworkManager::OnServerConnect(NetworkConnection&) {}

void NetworkManager::OnServerDisconnect(NetworkConnection& connection) {
  world().Get<NetworkServer>().DestroyPlayerForConnection(connection);
}

void NetworkManager::OnServerReady(NetworkConnection& connection) {
  world().Get<NetworkServer>().SetClientReady(connection);
}

void NetworkManager::OnServerAddPlayer(NetworkConnection& connection) {
  // One player per connection: a repeated request leaves the existing player alone.
  if (connection.identity()) {
    Log::Warning("connection {} asked for a second player: refused", connection.connectionId());
    return;
  }
  if (!playerPrefab) {
    Log::Error("the NetworkManager has no player template: no player is added");
    return;
  }
  Transform* start = GetStartPosition();
  // With no start position registered, the template is instantiated without an explicit place.
  SceneObject& player = start ? world().Instantiate(*playerPrefab, start->position(), start->rotation())
                              : world().Instantiate(*playerPrefab);
  world().Get<NetworkServer>().AddPlayerForConnection(connection, player);
}

void NetworkManager::OnClientConnect(NetworkConnection&) {
  NetworkClient& client = world().Get<NetworkClient>();
  // OnClientSceneChanged also comes through here, so a client that is still ready does not say so
  // twice. Ready goes before the player request. After a scene change the request is repeated, and
  // OnServerAddPlayer refuses it if the connection still has its player.
  if (!client.ready()) client.Ready();
  if (autoCreatePlayer) client.AddPlayer();
}

void NetworkManager::OnClientDisconnect(NetworkConnection&) { StopClient(); }

void NetworkManager::OnClientNotReady(NetworkConnection&) {}

void NetworkManager::OnClientSceneChanged(NetworkConnection& connection) { OnClientConnect(connection); }

}  // namespace engine
