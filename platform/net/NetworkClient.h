#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/WorldSystem.h"
#include "net/NetworkAuthenticator.h"
#include "net/Guid.h"
#include "net/MessageHandlers.h"
#include "net/NetworkConnection.h"

namespace engine {

class NetworkAuthenticator;
class NetworkIdentity;
class SceneObject;
class SpawnedObjects;
class Template;
class Transport;
class World;
struct RpcMessage;
struct SceneMessage;
struct SpawnMessage;

// The client side of a world (world.Get<NetworkClient>()): its connection to the
// server and the table of objects the server has spawned for it, by network id.
//
// A spawn is created from the template registered under its asset id (or by a
// spawn handler), or is the scene object with its scene id; the initial state is
// read before the object starts on the client, and the objects of the batch that
// follows ReadyMessage start only once all of them exist. On a host the client
// shares the server's objects and only starts them on its side.
//
// The transport must outlive the client's world.
class NetworkClient final : public WorldSystem {
 public:
  struct Hooks {
    std::function<void(NetworkConnection&)> connected;     // authenticated
    std::function<void(NetworkConnection&)> disconnected;  // before the objects go
    std::function<void(NetworkConnection&)> notReady;
    std::function<void(NetworkConnection&, const SceneMessage&)> sceneChanged;
  };
  // Makes the object for a spawn (none when it cannot); the unspawn handler takes it back.
  using SpawnHandler = std::function<SceneObject*(const SpawnMessage&)>;
  using UnspawnHandler = std::function<void(SceneObject&)>;

  explicit NetworkClient(World& world);
  ~NetworkClient() override;

  // Whether a client runs in the world, for the game's client-only checks.
  static bool ActiveIn(const World& world);
  // Started: connecting, connected, or a host's own client.
  bool active() const { return state_ != State::Stopped; }
  bool isConnected() const { return state_ == State::Connected; }
  bool isLocalClient() const { return isLocal_; }
  bool ready() const { return ready_; }
  NetworkConnection* connection() const { return connection_.get(); }
  NetworkIdentity* localPlayer() const { return localPlayer_; }

  // Starts connecting through the transport; the connected hook tells when it is in.
  // The transport must outlive the client.
  void Connect(Transport& transport, const std::string& address, std::uint16_t port);
  // The host's own client: connects to the world's active server without a transport.
  bool ConnectHost();
  // Stops: the disconnected hook runs, then every spawned object goes.
  void Disconnect();
  // Tells the server this client takes its objects.
  bool Ready();
  // Asks the server for the player object (after Ready).
  bool AddPlayer();

  template <NetworkMessage T>
  bool Send(const T& message) {
    if (!connection_ || state_ != State::Connected) {
      Log::Error("client: {} not sent: not connected", T::messageName);
      return false;
    }
    return connection_->Send(message);
  }

  template <NetworkMessage T, class Handler>
  void RegisterHandler(Handler handler, bool requireAuthentication = true) {
    handlers_.Register<T>(std::move(handler), requireAuthentication);
  }
  template <NetworkMessage T>
  void UnregisterHandler() {
    handlers_.Unregister<T>();
  }
  const MessageHandlers& handlers() const { return handlers_; }

  void authenticator(NetworkAuthenticator* value);
  Hooks hooks;

  // A template spawned by asset id: the one its NetworkIdentity names, or the given one.
  void RegisterPrefab(const Template& prefab);
  void RegisterPrefab(const Template& prefab, const Guid& assetId);
  void RegisterSpawnHandler(const Guid& assetId, SpawnHandler spawn, UnspawnHandler unspawn);

  void BeginFrame() override;
  void EndFrame() override;

 private:
  friend class NetworkServer;
  friend class NetworkIdentity;

  enum class State { Stopped, Connecting, Connected };

  void OnTransportConnected();
  void OnTransportData(std::span<const std::uint8_t> packet);
  void OnAuthenticated(NetworkConnection& connection);
  void Authenticate();
  void HandleDisconnect();
  void PrepareSceneObjects();
  void DestroyAllObjects();

  void OnSpawn(const SpawnMessage& message);
  NetworkIdentity* CreateObject(const SpawnMessage& message);
  void ScheduleStart(NetworkIdentity& identity);
  void StartObject(NetworkIdentity& identity);
  void OnSpawnFinished();
  void OnObjectGone(std::uint32_t netId);
  void Despawn(NetworkIdentity& identity);
  void OnRpc(const RpcMessage& message);
  // The object is going away: out of the table and the pending starts.
  void Forget(NetworkIdentity& identity);
  void OnIdentityDestroyed(NetworkIdentity& identity);
  template <class Body>
  void RunHook(const char* what, Body&& body);

  World& world_;
  SpawnedObjects& spawned_;
  MessageHandlers handlers_{"client"};
  State state_ = State::Stopped;
  bool isLocal_ = false;
  bool ready_ = false;
  bool disconnecting_ = false;
  bool spawnFinished_ = true;
  Transport* transport_ = nullptr;
  std::unique_ptr<NetworkConnection> connection_;
  std::vector<std::unique_ptr<NetworkConnection>> retired_;
  std::vector<std::uint32_t> pendingStarts_;
  NetworkIdentity* localPlayer_ = nullptr;
  double lastPingTime_ = 0;
  bool pinged_ = false;
  std::map<Guid, const Template*> prefabs_;
  std::map<Guid, std::pair<SpawnHandler, UnspawnHandler>> spawnHandlers_;
  Ref<NetworkAuthenticator> authenticator_;
  AuthenticatorListening listening_;  // whose events we listen to
};

}  // namespace engine
