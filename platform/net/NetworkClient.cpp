/*
 * Runs a world's client, over a transport or, on a host, beside the server in the same world.
 * Connect or ConnectHost leads through Authenticate to OnAuthenticated; the game then calls Ready
 * before AddPlayer. BeginFrame takes in packets, whose messages reach the handlers set in the
 * constructor, and EndFrame pings and flushes. Spawn messages find or create objects in the
 * world's SpawnedObjects table and start them, held back while a spawn batch is open. On a host
 * those objects are the server's, so only their client side is changed. Stopping goes through
 * HandleDisconnect.
 */
#include "net/NetworkClient.h"

#include <algorithm>
#include <exception>

#include "engine/runtime/Log.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/scene/World.h"
#include "net/LocalConnection.h"
#include "net/NetworkAuthenticator.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkMessages.h"
#include "net/NetworkServer.h"
#include "net/NetworkTime.h"
#include "net/RemoteCall.h"
#include "net/SpawnedObjects.h"
#include "net/Transport.h"
#include "net/TransportConnection.h"

namespace engine {

NetworkClient::NetworkClient(World& world) : world_(world), spawned_(world.Get<SpawnedObjects>()) {
  handlers_.Replace<NotReadyMessage>([this](NetworkConnection& from, const NotReadyMessage&) {
    // Cleared so that the game can call Ready again, which refuses a client that is ready already.
    ready_ = false;
    if (hooks.notReady) RunHook("not ready", [&] { hooks.notReady(from); });
  });
  handlers_.Replace<SceneMessage>([this](NetworkConnection& from, const SceneMessage& message) {
    if (hooks.sceneChanged) RunHook("scene changed", [&] { hooks.sceneChanged(from, message); });
  });
  handlers_.Replace<ObjectSpawnStartedMessage>([this](const ObjectSpawnStartedMessage&) { spawnFinished_ = false; });
  handlers_.Replace<ObjectSpawnFinishedMessage>([this](const ObjectSpawnFinishedMessage&) { OnSpawnFinished(); });
  handlers_.Replace<SpawnMessage>([this](const SpawnMessage& message) { OnSpawn(message); });
  handlers_.Replace<ObjectDestroyMessage>([this](const ObjectDestroyMessage& message) { OnObjectGone(message.netId); });
  handlers_.Replace<ObjectHideMessage>([this](const ObjectHideMessage& message) { OnObjectGone(message.netId); });
  handlers_.Replace<RpcMessage>([this](const RpcMessage& message) { OnRpc(message); });
  handlers_.Replace<EntityStateMessage>([this](const EntityStateMessage& message) {
    NetworkIdentity* identity = spawned_.Find(message.netId);
    if (!identity) {
      Log::Warning("client: state for network id {}, which is not spawned here", message.netId);
      return;
    }
    if (isLocal_) return;  // a host's objects are the server's own
    NetworkReader reader(message.payload, &spawned_);
    // ReadState comes first and whole; if it throws on malformed data, ApplyState is not reached
    // and the object keeps its values.
    identity->ApplyState(identity->ReadState(reader, false));
  });
  handlers_.Replace<NetworkPongMessage>(
      [this](const NetworkPongMessage& pong) { world_.Get<NetworkTime>().AddPong(pong.clientTime, pong.serverTime); },
      false);
}

NetworkClient::~NetworkClient() {
  if (transport_) {
    if (state_ != State::Stopped && !isLocal_) transport_->ClientDisconnect();
    // The events capture this client, and the transport may outlive it.
    transport_->clientEvents = {};
  }
}

bool NetworkClient::ActiveIn(const World& world) {
  const NetworkClient* client = world.Find<NetworkClient>();
  return client && client->active();
}

template <class Body>
void NetworkClient::RunHook(const char* what, Body&& body) {
  // A hook's exception is logged and goes no further, so that the steps after it still run, such
  // as the despawning in HandleDisconnect.
  try {
    body();
  } catch (const std::exception& error) {
    Log::Error("client: the {} hook failed: {}", what, error.what());
  }
}

void NetworkClient::authenticator(NetworkAuthenticator* value) {
  authenticator_ = value;
  // An authenticator given again is not subscribed to twice. The listener stays on one that is
  // replaced, and OnAuthenticated ignores a connection that is not the current one.
  if (value && listening_.Begin(*value))
    value->clientAuthenticated.AddListener([this](NetworkConnection& connection) { OnAuthenticated(connection); });
}

void NetworkClient::Connect(Transport& transport, const std::string& address, std::uint16_t port) {
  if (state_ != State::Stopped) {
    Log::Warning("client: Connect ignored: the client is already started");
    return;
  }
  World::Scope scope(world_);
  // The events are set once per transport; a reconnect over the same one reuses them, since they
  // look at the current state and capture no connection.
  if (transport_ != &transport) {
    if (transport_) transport_->clientEvents = {};
    // Kept until the client goes: they do nothing while it is stopped.
    transport.clientEvents = {
        [this] { OnTransportConnected(); },
        [this](std::span<const std::uint8_t> packet, int) { OnTransportData(packet); },
        [this] {
          if (state_ != State::Stopped && !isLocal_) HandleDisconnect();
        },
        [](const std::string& problem) { Log::Warning("client: {}", problem); },
    };
    transport_ = &transport;
  }
  connection_ = std::make_unique<ConnectionToServer>(world_, transport, address);
  state_ = State::Connecting;
  isLocal_ = false;
  world_.Get<NetworkTime>().Reset();
  if (NetworkAuthenticator* authenticator = authenticator_.get())
    LifeSteps::Guard(*authenticator, "OnStartClient", [&] { authenticator->OnStartClient(); });
  PrepareSceneObjects();
  // Comes last: the events it leads to need the connection, and OnTransportConnected ignores any
  // state but Connecting.
  transport.ClientConnect(address, port);
}

bool NetworkClient::ConnectHost() {
  NetworkServer* server = world_.Find<NetworkServer>();
  if (!server || !server->active()) {
    Log::Error("client: ConnectHost needs an active server in the same world");
    return false;
  }
  if (state_ != State::Stopped) {
    Log::Warning("client: ConnectHost ignored: the client is already started");
    return false;
  }
  World::Scope scope(world_);
  auto local = std::make_unique<LocalConnection>(world_);
  LocalConnection& clientEnd = *local;
  connection_ = std::move(local);
  state_ = State::Connected;
  isLocal_ = true;
  if (NetworkAuthenticator* authenticator = authenticator_.get())
    LifeSteps::Guard(*authenticator, "OnStartClient", [&] { authenticator->OnStartClient(); });
  server->AcceptLocalClient(clientEnd);
  Authenticate();
  return true;
}

void NetworkClient::OnTransportConnected() {
  if (state_ != State::Connecting) return;
  state_ = State::Connected;
  // Makes the first EndFrame ping without waiting for the interval.
  pinged_ = false;
  Authenticate();
}

void NetworkClient::Authenticate() {
  NetworkAuthenticator* authenticator = authenticator_.get();
  if (!authenticator) {
    OnAuthenticated(*connection_);
    return;
  }
  LifeSteps::Guard(*authenticator, "OnClientAuthenticate", [&] { authenticator->OnClientAuthenticate(); });
}

void NetworkClient::OnAuthenticated(NetworkConnection& connection) {
  // An authenticator may report a foreign connection, one accepted already, or one whose client
  // has stopped meanwhile; none of these runs the connected hook.
  if (&connection != connection_.get() || connection.isAuthenticated_ || state_ != State::Connected) return;
  connection.isAuthenticated_ = true;
  if (hooks.connected) RunHook("connected", [&] { hooks.connected(connection); });
}

void NetworkClient::OnTransportData(std::span<const std::uint8_t> packet) {
  if (state_ != State::Connected || isLocal_) return;
  connection_->ReceivePacket(packet, handlers_, &spawned_);
}

void NetworkClient::Disconnect() {
  if (state_ == State::Stopped) return;
  HandleDisconnect();
}

void NetworkClient::HandleDisconnect() {
  // The state does not become Stopped until the objects are gone, so a hook or callback that calls
  // Disconnect gets past that method's check; this flag stops the second round.
  if (disconnecting_) return;
  disconnecting_ = true;
  World::Scope scope(world_);
  connection_->Disconnect();
  if (hooks.disconnected) RunHook("disconnected", [&] { hooks.disconnected(*connection_); });
  // Needs isLocal_ as it was, which decides between releasing and despawning, so it runs before
  // the fields are reset.
  DestroyAllObjects();
  if (NetworkAuthenticator* authenticator = authenticator_.get())
    LifeSteps::Guard(*authenticator, "OnStopClient", [&] { authenticator->OnStopClient(); });
  state_ = State::Stopped;
  ready_ = false;
  isLocal_ = false;
  spawnFinished_ = true;
  pendingStarts_.clear();
  localPlayer_ = nullptr;
  // Kept until the next BeginFrame: this may run inside the connection's own ReceivePacket, which
  // must not return into a destroyed object.
  retired_.push_back(std::move(connection_));
  disconnecting_ = false;
}

void NetworkClient::PrepareSceneObjects() {
  // Scene objects not yet spawned are switched off until a spawn message names their scene id and
  // CreateObject switches them on.
  for (NetworkIdentity* identity : world_.FindObjectsOfType<NetworkIdentity>(true))
    if (identity->sceneId() != 0 && identity->netId() == 0) identity->sceneObject().SetActive(false);
}

void NetworkClient::DestroyAllObjects() {
  // Copied first, since Despawn removes entries from the table being walked.
  std::vector<NetworkIdentity*> identities;
  for (const auto& [netId, identity] : spawned_.all()) identities.push_back(identity);
  for (NetworkIdentity* identity : identities) {
    if (isLocal_) {
      // The server keeps its objects; they only stop being the client's.
      identity->StopClient();
      identity->SetClient(false, false);
      identity->hasAuthority_ = false;
      identity->connectionToServer_ = nullptr;
    } else {
      Despawn(*identity);
    }
  }
}

bool NetworkClient::Ready() {
  if (!connection_ || state_ != State::Connected) {
    Log::Error("client: Ready needs a connection");
    return false;
  }
  if (ready_) {
    Log::Warning("client: Ready ignored: the client is ready already");
    return false;
  }
  ready_ = true;
  return Send(ReadyMessage{});
}

bool NetworkClient::AddPlayer() {
  if (!ready_) {
    Log::Error("client: AddPlayer needs a ready client: call Ready first");
    return false;
  }
  if (localPlayer_) {
    Log::Warning("client: AddPlayer ignored: this client has a player");
    return false;
  }
  return Send(AddPlayerMessage{});
}

void NetworkClient::RegisterPrefab(const Template& prefab) {
  const TypeInfo* identityType = Types::Of<NetworkIdentity>();
  // The asset id is read as text from the template's root, without making an object. A missing or
  // unreadable one ends in the error below.
  for (const Template::ComponentNode& component : prefab.root().components) {
    if (component.type != identityType) continue;
    std::optional<std::string> text = component.Text("assetId");
    if (!text) break;
    if (auto assetId = Guid::Parse(*text)) {
      RegisterPrefab(prefab, *assetId);
      return;
    }
  }
  Log::Error("client: the template \"{}\" has no NetworkIdentity with an asset id", prefab.root().name);
}

void NetworkClient::RegisterPrefab(const Template& prefab, const Guid& assetId) {
  // The newest template wins, with a warning; registering the same one again changes nothing. Only
  // its address is kept, so it must outlive its use here.
  auto [entry, added] = prefabs_.try_emplace(assetId, &prefab);
  if (!added && entry->second != &prefab) {
    Log::Warning("client: the asset id {} now names the template \"{}\"", assetId.ToString(), prefab.root().name);
    entry->second = &prefab;
  }
}

void NetworkClient::RegisterSpawnHandler(const Guid& assetId, SpawnHandler spawn, UnspawnHandler unspawn) {
  spawnHandlers_.insert_or_assign(assetId, std::make_pair(std::move(spawn), std::move(unspawn)));
}

void NetworkClient::BeginFrame() {
  // Done before polling, outside the handling of this frame's packets, which may retire a
  // connection themselves.
  retired_.clear();
  if (transport_) transport_->Poll();
  if (isLocal_ && state_ == State::Connected) {
    auto* local = static_cast<LocalConnection*>(connection_.get());
    for (const auto& packet : local->TakeReceived()) {
      // A handler may disconnect midway; the remaining packets are then left unhandled. The local
      // pointer stays valid, as the connection is only retired.
      if (state_ != State::Connected) break;
      local->ReceivePacket(packet, handlers_, &spawned_);
    }
    // A transport reports a closed connection by an event; for the local one the closing is
    // noticed here, after its last packets were handled.
    if (state_ == State::Connected && !connection_->isOpen()) HandleDisconnect();
  }
}

void NetworkClient::EndFrame() {
  if (state_ != State::Connected) return;
  if (!isLocal_) {
    NetworkTime& time = world_.Get<NetworkTime>();
    const double now = time.localTime();
    if (!pinged_ || now - lastPingTime_ >= time.pingInterval) {
      pinged_ = true;
      lastPingTime_ = now;
      Send(NetworkPingMessage{now});
    }
  }
  connection_->Flush();
}

void NetworkClient::OnSpawn(const SpawnMessage& message) {
  // On a host the object exists already, with its state and place; the message only gives it its
  // client side.
  if (isLocal_) {
    NetworkIdentity* identity = spawned_.Find(message.netId);
    if (!identity) return;  // gone on the server since
    identity->SetClient(true, message.isLocalPlayer);
    identity->hasAuthority_ = message.isOwner;
    identity->connectionToServer_ = connection_.get();
    ScheduleStart(*identity);
    return;
  }
  if (message.netId == 0) throw EndOfDataError("a spawn with network id 0");
  NetworkIdentity* identity = spawned_.Find(message.netId);
  // A known id is taken as a fresh full state for the same object; only a new one is created here
  // and undone on failure.
  const bool created = identity == nullptr;
  if (created) {
    identity = CreateObject(message);
    if (!identity) return;
    // Known before the state is read: it may name the object itself.
    identity->netId_ = message.netId;
    spawned_.Add(message.netId, *identity);
  }
  // The state is read whole before anything of the spawn takes effect: a refused
  // one leaves a known object as it was and gives a new one back where it came from.
  std::uint64_t state = 0;
  try {
    NetworkReader reader(message.payload, &spawned_);
    state = identity->ReadState(reader, true);
  } catch (...) {
    if (created) Despawn(*identity);
    throw;
  }
  Transform& transform = identity->transform();
  transform.localPosition(message.position);
  transform.localRotation(message.rotation);
  transform.localScale(message.scale);
  identity->SetClient(true, message.isLocalPlayer);
  identity->hasAuthority_ = message.isOwner;
  identity->connectionToServer_ = connection_.get();
  // Applied after the flags, so that code it sets off already sees the object as a client's, with
  // its ownership.
  identity->ApplyState(state);
  ScheduleStart(*identity);
}

NetworkIdentity* NetworkClient::CreateObject(const SpawnMessage& message) {
  SceneObject* object = nullptr;
  if (message.sceneId != 0) {
    for (NetworkIdentity* candidate : world_.FindObjectsOfType<NetworkIdentity>(true)) {
      if (candidate->sceneId() != message.sceneId || candidate->netId() != 0) continue;
      object = &candidate->sceneObject();
      object->SetActive(true);
      break;
    }
  } else if (auto handler = spawnHandlers_.find(message.assetId); handler != spawnHandlers_.end()) {
    // A handler goes before a template registered for the same asset id.
    object = handler->second.first(message);
  } else if (auto prefab = prefabs_.find(message.assetId); prefab != prefabs_.end()) {
    object = &world_.Instantiate(*prefab->second, message.position, message.rotation);
  }
  if (!object) {
    Log::Error("client: cannot spawn network id {}: nothing is registered for asset id {} or scene id {}",
               message.netId, message.assetId.ToString(), message.sceneId);
    return nullptr;
  }
  NetworkIdentity* identity = object->GetComponent<NetworkIdentity>();
  if (identity) {
    // Despawn gives a handler's object back to the handler of its asset id.
    if (message.sceneId == 0) identity->assetId_ = message.assetId;
    return identity;
  }
  Log::Error("client: cannot spawn network id {}: \"{}\" has no NetworkIdentity", message.netId, object->name());
  // The object goes back the way it came. A scene object does not get here, as it was found by its
  // identity.
  if (auto handler = spawnHandlers_.find(message.assetId); handler != spawnHandlers_.end())
    handler->second.second(*object);
  else
    world_.DestroyImmediate(*object);
  return nullptr;
}

void NetworkClient::ScheduleStart(NetworkIdentity& identity) {
  if (spawnFinished_) StartObject(identity);
  else pendingStarts_.push_back(identity.netId());
}

void NetworkClient::StartObject(NetworkIdentity& identity) {
  identity.StartClient();
  if (identity.hasAuthority()) identity.StartAuthority();
  if (identity.isLocalPlayer()) {
    // Set before StartLocalPlayer, so that code run by it already finds the local player.
    localPlayer_ = &identity;
    identity.StartLocalPlayer();
  }
}

void NetworkClient::OnSpawnFinished() {
  // The queue is moved out and the batch marked finished before anything starts, since a start may
  // run code that spawns or removes objects. Ids are looked up again, as an earlier start may have
  // removed a later object.
  std::vector<std::uint32_t> starting = std::move(pendingStarts_);
  pendingStarts_.clear();
  spawnFinished_ = true;
  for (std::uint32_t netId : starting)
    if (NetworkIdentity* identity = spawned_.Find(netId)) StartObject(*identity);
}

void NetworkClient::OnObjectGone(std::uint32_t netId) {
  if (isLocal_) return;  // the server has done the work on its own objects
  if (NetworkIdentity* identity = spawned_.Find(netId)) Despawn(*identity);
}

void NetworkClient::Despawn(NetworkIdentity& identity) {
  // Forget looks the object up by its network id and the handler is found by its asset id, so both
  // come before ResetNetworkState.
  Forget(identity);
  identity.StopClient();
  SceneObject& object = identity.sceneObject();
  const bool inScene = identity.sceneId() != 0;
  auto handler = spawnHandlers_.find(identity.assetId());
  identity.ResetNetworkState();
  // A scene object is kept switched off, ready for a later spawn with its scene id.
  if (inScene) object.SetActive(false);
  else if (handler != spawnHandlers_.end()) handler->second.second(object);
  else world_.Destroy(object);
}

void NetworkClient::Forget(NetworkIdentity& identity) {
  // On a host the table is the server's to clear. The comparison leaves the entry alone when the
  // id now belongs to another object.
  if (!isLocal_ && spawned_.Find(identity.netId()) == &identity) spawned_.Remove(identity.netId());
  std::erase(pendingStarts_, identity.netId());
  if (localPlayer_ == &identity) localPlayer_ = nullptr;
}

void NetworkClient::OnIdentityDestroyed(NetworkIdentity& identity) {
  // The object is going already, so unlike Despawn this neither destroys it nor calls an unspawn
  // handler.
  Forget(identity);
  identity.StopClient();
}

void NetworkClient::OnRpc(const RpcMessage& message) {
  NetworkBehaviour* target = RemoteCalls::FindTarget(spawned_, message.netId, message.componentIndex, "client");
  if (!target) return;
  const RemoteCall* call = RemoteCalls::Find(message.functionHash);
  // The hash comes from the message, so the call must be known here and must not be a command,
  // which clients send rather than receive.
  if (!call || call->kind == RemoteCallKind::Command) {
    Log::Warning("client: refused an unknown call {}", message.functionHash);
    return;
  }
  if (!call->isDeclaredBy(*target)) {
    Log::Warning("client: refused {}: component {} of \"{}\" is no {}", call->methodName, message.componentIndex,
                 target->name(), call->className);
    return;
  }
  NetworkReader arguments(message.payload, &spawned_);
  RemoteCalls::Receive(*call, *target, arguments);
}

}  // namespace engine
