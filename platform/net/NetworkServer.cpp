/*
 * Keeps two books in step: which connections exist, and which spawned objects each of them
 * observes or owns. A packet goes from Transport's events through OnTransportData to the handlers
 * set up in the constructor, or waits for ReceiveWaiting in a later frame. Spawn, SetClientReady
 * and RebuildObservers meet in AddObserver, which records the pair on both sides and sends the
 * initial state; later changes reach the same observers through ListChanged, BroadcastState and
 * BroadcastChanges. BeginFrame takes input and EndFrame sends what it caused, so a change made in
 * a handler can leave in the same frame. Unspawn and OnDisconnected take the links apart again,
 * from the object's side and the connection's side.
 */
#include "net/NetworkServer.h"

#include <algorithm>
#include <exception>

#include "engine/runtime/AskAhead.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/LocalConnection.h"
#include "net/MessageBatch.h"
#include "net/NetworkAuthenticator.h"
#include "net/NetworkBehaviour.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkMessages.h"
#include "net/NetworkTime.h"
#include "net/RemoteCall.h"
#include "net/SpawnedObjects.h"
#include "net/Transport.h"
#include "net/TransportConnection.h"

namespace engine {

NetworkServer::NetworkServer(World& world)
    : world_(world), spawned_(world.Get<SpawnedObjects>()), interest_(std::make_unique<InterestManagement>()) {
  handlers_.Replace<ReadyMessage>([this](NetworkConnection& from, const ReadyMessage&) {
    if (hooks.ready) RunHook("ready", [&] { hooks.ready(from); });
    else SetClientReady(from);
  });
  handlers_.Replace<AddPlayerMessage>([this](NetworkConnection& from, const AddPlayerMessage&) {
    if (hooks.addPlayer) RunHook("add player", [&] { hooks.addPlayer(from); });
    else Log::Warning("server: connection {} asked for a player, and nothing adds one", from.connectionId());
  });
  handlers_.Replace<CommandMessage>(
      [this](NetworkConnection& from, const CommandMessage& message) { HandleCommand(from, message); });
  handlers_.Replace<NetworkPingMessage>(
      [this](NetworkConnection& from, const NetworkPingMessage& ping) {
        from.Send(NetworkPongMessage{ping.clientTime, world_.Get<NetworkTime>().time()});
      },
      false);
  // A client taking every object's state is the dearest thing a newcomer asks for.
  handlers_.CountAsAdmission<ReadyMessage>();
}

// The transport outlives the server and its events capture this, so they are emptied here;
// otherwise a later event would call into a destroyed server.
NetworkServer::~NetworkServer() {
  if (transport_) {
    if (active_) transport_->ServerStop();
    transport_->serverEvents = {};
  }
}

bool NetworkServer::ActiveIn(const World& world) {
  const NetworkServer* server = world.Find<NetworkServer>();
  return server && server->active_;
}

// A std::exception thrown by a hook is logged and stops here, so the frame goes on. The default
// that the hook replaced does not run in its place.
template <class Body>
void NetworkServer::RunHook(const char* what, Body&& body) {
  try {
    body();
  } catch (const std::exception& error) {
    Log::Error("server: the {} hook failed: {}", what, error.what());
  }
}

// When ServerStart fails, active_ stays false, so connections and data that are reported are
// ignored, and Listen can be called again.
bool NetworkServer::Listen(Transport& transport, const std::string& address, std::uint16_t port) {
  if (active_) {
    Log::Warning("server: already active");
    return false;
  }
  // Events are kept until the server goes: replacing them inside one of them would
  // destroy the running one. They do nothing while the server is stopped.
  transport.serverEvents = {
      [this](int id) { OnTransportConnected(id); },
      [this](int id, std::span<const std::uint8_t> packet, int) { OnTransportData(id, packet); },
      [this](int id) { OnDisconnected(id); },
      [](int id, const std::string& problem) { Log::Warning("server: connection {}: {}", id, problem); },
      [this] { return FullServerPacket(); },
  };
  transport_ = &transport;
  if (!transport.ServerStart(address, port)) return false;
  Start();
  return true;
}

// A second call does nothing. active_ is set before the authenticator's start step, so that step
// already finds a running server and may spawn objects.
void NetworkServer::Start() {
  if (active_) return;
  World::Scope scope(world_);
  active_ = true;
  if (NetworkAuthenticator* authenticator = authenticator_.get())
    LifeSteps::Guard(*authenticator, "OnStartServer", [&] { authenticator->OnStartServer(); });
}

void NetworkServer::Stop() {
  if (!active_) return;
  World::Scope scope(world_);
  // Unspawn removes entries from spawned_, so the identities are copied out first; walking
  // spawned_ itself would invalidate the loop.
  std::vector<NetworkIdentity*> identities;
  for (const auto& [netId, identity] : spawned_.all()) identities.push_back(identity);
  for (NetworkIdentity* identity : identities) {
    const bool inScene = identity->sceneId() != 0;
    Unspawn(*identity);
    if (inScene) identity->sceneObject().SetActive(false);
    else world_.Destroy(identity->sceneObject());
  }
  for (auto& [id, connection] : connections_) {
    connection->Disconnect();
    retired_.push_back(std::move(connection));
  }
  // The map is emptied before the transport stops: a disconnect reported from within ServerStop
  // finds no entry in OnDisconnected and returns, so the disconnected hook does not run for it.
  connections_.clear();
  if (transport_) transport_->ServerStop();
  active_ = false;
  if (NetworkAuthenticator* authenticator = authenticator_.get())
    LifeSteps::Guard(*authenticator, "OnStopServer", [&] { authenticator->OnStopServer(); });
}

void NetworkServer::authenticator(NetworkAuthenticator* value) {
  authenticator_ = value;
  if (value && listening_.Begin(*value))
    value->serverAuthenticated.AddListener([this](NetworkConnection& connection) { OnAuthenticated(connection); });
}

// A null rule brings back the default one, so interest_ can be dereferenced everywhere without a
// check. Current observers stay as they are until RebuildObservers runs for an object or a
// connection becomes ready.
void NetworkServer::interestManagement(std::unique_ptr<InterestManagement> rule) {
  interest_ = rule ? std::move(rule) : std::make_unique<InterestManagement>();
}

NetworkConnection* NetworkServer::localConnection() const {
  auto found = connections_.find(0);
  return found == connections_.end() ? nullptr : found->second.get();
}

// The reference is taken before the pointer moves into the map and stays good, since only the
// ownership moves. The entry must be in the map before OnConnected, because OnAuthenticated looks
// it up there.
void NetworkServer::AcceptLocalClient(LocalConnection& clientEnd) {
  auto serverEnd = std::make_unique<LocalConnection>(world_);
  LocalConnection::Pair(*serverEnd, clientEnd);
  NetworkConnection& connection = *serverEnd;
  connections_[0] = std::move(serverEnd);
  // A host's own client steps every object's client side.
  for (const auto& [netId, identity] : spawned_.all()) identity->WakeBehaviours();
  OnConnected(connection);
}

void NetworkServer::OnTransportConnected(int connectionId) {
  if (!active_ || !transport_) return;
  // Id 0 is kept for the host's own client, so a transport may only bring positive ids, and none
  // that is still in the map.
  if (connectionId <= 0 || connections_.contains(connectionId)) {
    Log::Warning("server: refused a connection with the id {} it already has", connectionId);
    return;
  }
  // The host's own client takes no place. With maxConnections 2, a host and two remote clients
  // give 3 - 1 = 2, so the next client is refused.
  const std::size_t remote = connections_.size() - (localConnection() ? 1 : 0);
  if (remote >= maxConnections) {
    Log::Warning("server: refused connection {} from {}: the server is full ({} connections)", connectionId,
                 transport_->ServerAddress(connectionId), maxConnections);
    // The message must be sent before the disconnect, while the connection can still carry it.
    if (std::vector<std::uint8_t> packet = FullServerPacket(); !packet.empty())
      transport_->ServerSend(connectionId, packet);
    transport_->ServerDisconnect(connectionId);
    return;
  }
  auto connection = std::make_unique<ConnectionToClient>(world_, *transport_, connectionId);
  NetworkConnection& added = *connection;
  added.limits_ = {messageBudget, refusalLimit};
  // A newcomer arrives during Poll, after ReceiveWaiting has gone round for this frame, so it gets
  // its first budget here.
  added.messagesLeft_ = messageBudget;
  added.admissions_ = &admissions_;
  connections_.emplace(connectionId, std::move(connection));
  OnConnected(added);
}

// Without an authenticator the connection is authenticated at once. With one it stays
// unauthenticated until serverAuthenticated calls OnAuthenticated, or until CheckConnections
// closes it.
void NetworkServer::OnConnected(NetworkConnection& connection) {
  NetworkAuthenticator* authenticator = authenticator_.get();
  if (!authenticator) {
    OnAuthenticated(connection);
    return;
  }
  LifeSteps::Guard(*authenticator, "OnServerAuthenticate", [&] { authenticator->OnServerAuthenticate(connection); });
}

// An authenticator may answer many frames later. By then the connection may be gone or its id
// taken by another, so the stored pointer is compared as well as the id. Closed connections and
// repeated answers are ignored, which runs the connected hook at most once per connection.
void NetworkServer::OnAuthenticated(NetworkConnection& connection) {
  auto found = connections_.find(connection.connectionId());
  if (found == connections_.end() || found->second.get() != &connection) return;
  if (!connection.isOpen() || connection.isAuthenticated_) return;
  connection.isAuthenticated_ = true;
  if (hooks.connected) RunHook("connected", [&] { hooks.connected(connection); });
}

void NetworkServer::OnTransportData(int connectionId, std::span<const std::uint8_t> packet) {
  if (!active_) return;
  auto found = connections_.find(connectionId);
  if (found == connections_.end() || connectionId == 0 || !found->second->isOpen()) return;
  // A false result means that messages are left over. The transport is held back until
  // ReceiveWaiting has worked them off and lifts the hold.
  if (!found->second->ReceivePacket(packet, handlers_, &spawned_)) transport_->ServerHoldBack(connectionId, true);
}

// Builds a complete batch by hand, since the refused client has no connection object whose batch
// could carry the message. Empty when no message was set, which callers take as nothing to send.
std::vector<std::uint8_t> NetworkServer::FullServerPacket() const {
  if (fullServerMessage_.empty()) return {};
  NetworkWriter batch;
  MessageBatch::Begin(batch);
  MessageBatch::Append(batch, fullServerMessage_);
  MessageBatch::Stamp(batch, world_.Get<NetworkTime>().time());
  return {batch.bytes().begin(), batch.bytes().end()};
}

// The limits as they are now, for every connection.
void NetworkServer::ReceiveWaiting() {
  // A handler may close connections, or stop the server: ids are looked up again.
  // Those in line for an admission go first, in their order, so that the line moves.
  const std::span<const int> line = admissions_.line();
  // The line is copied because handling messages can change it while the loop below runs. With 7
  // and 4 in line and connections 2, 4 and 7 open, the order is 7, 4, 2.
  std::vector<int> ids(line.begin(), line.end());
  for (const auto& [id, connection] : connections_)
    if (id != 0 && std::find(line.begin(), line.end(), id) == line.end()) ids.push_back(id);
  for (int id : ids) {
    auto found = connections_.find(id);
    if (found == connections_.end()) continue;
    // One closed here leaves the line now, not when its transport reports it gone.
    if (!found->second->isOpen()) admissions_.Forget(id);
    // Read before the messages are handled, as handling them changes it. The hold is lifted only
    // for a connection that was waiting and has now caught up.
    const bool wasWaiting = found->second->waiting();
    found->second->limits_ = {messageBudget, refusalLimit};
    if (found->second->ReceiveWaiting(handlers_, &spawned_) && wasWaiting && transport_)
      transport_->ServerHoldBack(id, false);
  }
}

// The host's own client has no login time-out, but its log is flushed like the others.
void NetworkServer::CheckConnections() {
  const double now = world_.clock().Now();
  for (auto& [id, connection] : connections_) {
    connection->FlushLog();
    if (id == 0 || !connection->isOpen() || connection->isAuthenticated()) continue;
    // Reaching the time-out exactly is enough: with a time-out of 10, a connection opened at 5.0
    // is left alone at 14.9 and closed at 15.0.
    if (now - connection->openedAt_ < loginTimeout) continue;
    Log::Warning("server: closed connection {} from {}: not logged in within {:.1f} s", id, connection->address(),
                 loginTimeout);
    connection->Disconnect();
  }
}

// Runs once per connection: the entry is erased at the end, so a second report for the same id
// returns at the lookup.
void NetworkServer::OnDisconnected(int connectionId) {
  auto found = connections_.find(connectionId);
  if (found == connections_.end()) return;
  World::Scope scope(world_);
  NetworkConnection& connection = *found->second;
  // Marked closed before anything else, so that hooks and observer rebuilds set off below no
  // longer count it as open.
  connection.MarkClosed();
  admissions_.Forget(connectionId);
  // A disconnected hook decides alone what becomes of the connection's objects. Those it leaves in
  // place stay spawned and lose their owner below.
  if (hooks.disconnected) RunHook("disconnected", [&] { hooks.disconnected(connection); });
  else DestroyPlayerForConnection(connection);
  for (NetworkIdentity* identity : connection.observing_) identity->RemoveObserver(connectionId);
  for (NetworkIdentity* identity : connection.ownedObjects_) identity->connectionToClient_ = nullptr;
  connection.observing_.clear();
  connection.ownedObjects_.clear();
  connection.identity_ = nullptr;
  found = connections_.find(connectionId);
  // The object moves to retired_ instead of dying here, as callers further up may still use it;
  // BeginFrame frees it.
  retired_.push_back(std::move(found->second));
  connections_.erase(found);
}

// The order matters. Retired connections go first, when no handler is running; messages left from
// earlier frames come before new packets; the login check comes last, so that a login arriving in
// this frame still counts.
void NetworkServer::BeginFrame() {
  retired_.clear();
  admissions_.budget = admissionTime;
  admissions_.BeginFrame();
  ReceiveWaiting();
  if (transport_) transport_->Poll();
  // The host's client has no transport to deliver its packets or report its end, so both are
  // fetched here.
  if (auto* local = static_cast<LocalConnection*>(localConnection())) {
    for (const auto& packet : local->TakeReceived()) local->ReceivePacket(packet, handlers_, &spawned_);
    if (!local->isOpen()) OnDisconnected(0);
  }
  CheckConnections();
}

// State is written into the connections' batches before they are flushed; the other way round,
// each change would leave a frame late.
void NetworkServer::EndFrame() {
  if (!active_) return;
  BroadcastState();
  for (auto& [id, connection] : connections_) connection->Flush();
}

// The object must not be listed yet, or it would get a second entry and be sent twice. The index
// and generation stored in it let Unlist find its entry without a search.
void NetworkServer::ListChanged(NetworkIdentity& identity) {
  identity.dirtyIndex_ = static_cast<std::uint32_t>(changed_.size());
  identity.dirtyGeneration_ = listGeneration_;
  // Comparing with the last entry is enough, since a list is in order when each neighbouring pair
  // is. Listing 3, 8, 5 sets the flag at 5. A gap keeps its network id, so it can be compared too.
  if (!changed_.empty() && changed_.back().netId > identity.netId_) changedOutOfOrder_ = true;
  changed_.push_back({identity.netId_, &identity});
}

// One comparison answers for the whole list. Generation 0 stands for not listed, so
// listGeneration_ itself must not stay at 0.
bool NetworkServer::IsListed(const NetworkIdentity& identity) const {
  return identity.dirtyGeneration_ == listGeneration_;
}

// The entry is blanked and not erased: erasing would shift the later ones and make the indices
// stored in their objects wrong.
void NetworkServer::Unlist(NetworkIdentity& identity) {
  if (!IsListed(identity)) return;
  changed_[identity.dirtyIndex_].identity = nullptr;
  changedHasGaps_ = true;
  identity.dirtyGeneration_ = 0;
}

void NetworkServer::BroadcastState() {
  if (changed_.empty()) return;
  const double now = world_.Get<NetworkTime>().time();
  // In network id order, as the objects were spawned: the batches keep that order.
  sending_.swap(changed_);
  // Every object sent now is listed again only if it changes again or keeps changes.
  if (++listGeneration_ == 0) {
    for (const auto& [netId, identity] : spawned_.all()) identity->dirtyGeneration_ = 0;
    listGeneration_ = 1;
  }
  // Gaps must be gone before the loop, which dereferences every entry.
  if (changedHasGaps_) std::erase_if(sending_, [](const Listed& listed) { return listed.identity == nullptr; });
  if (changedOutOfOrder_)
    std::sort(sending_.begin(), sending_.end(), [](const Listed& a, const Listed& b) { return a.netId < b.netId; });
  changedHasGaps_ = changedOutOfOrder_ = false;
  // Each object's lines are asked for some objects ahead, a step down its pointers
  // at a time: the memory of many objects waits in parallel, not one after another.
  const std::size_t count = sending_.size();
  for (std::size_t i = 0; i < count; ++i) {
    AskAhead<8, 4, 2>(sending_, i, [](const Listed& listed, std::size_t place) {
      listed.identity->PrefetchForSend(static_cast<int>(place));
    });
    NetworkIdentity& identity = *sending_[i].identity;
    BroadcastChanges(identity, now);
    // Changes that wait for their interval, or failed to write, go at a later send.
    if (identity.dirtyComponents_ != 0 && !IsListed(identity)) ListChanged(identity);
  }
  sending_.clear();
}

// Splits the observers into the owner and the rest and writes the state at most once for each.
// With observers 3, 7 and 9 and owner 3, one message goes to 3 and another, shared, to 7 and 9.
void NetworkServer::BroadcastChanges(NetworkIdentity& identity, double now) {
  NetworkConnection* owner = identity.connectionToClient_;
  bool ownerObserves = false;
  bool othersObserve = false;
  for (const auto& [id, observer] : identity.observers_) {
    if (id == 0) continue;  // a host's own client shares the objects
    if (observer == owner) ownerObserves = true;
    else othersObserve = true;
  }
  if (!ownerObserves && !othersObserve) {
    // Nobody to tell: newcomers get the whole state anyway.
    identity.ClearDirty(identity.dirtyComponents_, std::nullopt);
    return;
  }
  const std::uint64_t due = identity.DueComponents(now);
  // The changes stay marked, so BroadcastState lists the object again for a later send.
  if (due == 0) return;
  // A message only for each kind of observer there is, the state written
  // straight into its payload: the EntityStateMessage's id, the network id,
  // then the payload's block, closed once the state is in.
  struct Message {
    PooledNetworkWriter writer = NetworkWriterPool::Get();
    std::size_t payload = 0;
  };
  const auto open = [&](std::optional<Message>& message) {
    NetworkWriter& writer = *message.emplace().writer;
    writer.WriteUInt16(MessageId<EntityStateMessage>);
    writer.Write(identity.netId_);
    message->payload = writer.OpenBytesAndSize();
    return &writer;
  };
  std::optional<Message> ownerMessage;
  std::optional<Message> observerMessage;
  // A null writer tells WriteState that nobody reads that copy. The pointers lead into the
  // messages above, which must stay filled until the state is written.
  NetworkWriter* const ownerState = ownerObserves ? open(ownerMessage) : nullptr;
  NetworkWriter* const observerState = othersObserve ? open(observerMessage) : nullptr;
  const auto written = identity.WriteState(due, false, ownerState, observerState);
  // Nothing written for a kind sends it nothing.
  const auto close = [](std::optional<Message>& message, std::uint64_t components) {
    // Dropping the message here makes the send loop below skip that kind of observer, so a header
    // without state is not sent.
    if (message && components == 0) message.reset();
    if (message) message->writer->CloseBytesAndSize(message->payload);
  };
  close(ownerMessage, written.owner);
  close(observerMessage, written.observers);
  for (const auto& [id, observer] : identity.observers_) {
    if (id == 0) continue;
    const std::optional<Message>& out = observer == owner ? ownerMessage : observerMessage;
    if (out) observer->SendMessageBytes(out->writer->bytes());
  }
  // A component that failed to write keeps its changes for the next send.
  identity.ClearDirty(written.owner, now);
}

// Unlike BroadcastChanges this includes connection 0: the host's client shares the objects' state,
// but still has to receive messages about them.
void NetworkServer::SendToObservers(NetworkIdentity& identity, std::span<const std::uint8_t> message) {
  for (const auto& [id, observer] : identity.observers_) observer->SendMessageBytes(message);
}

bool NetworkServer::Spawn(SceneObject& object, NetworkConnection* owner) {
  if (!active_) {
    Log::Warning("Spawn of \"{}\" refused: no server is active", object.name());
    return false;
  }
  if (&object.world() != &world_) {
    Log::Error("Spawn of \"{}\" refused: the object belongs to another world", object.name());
    return false;
  }
  NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
  if (!identity) {
    Log::Error("Spawn of \"{}\" refused: it has no NetworkIdentity", object.name());
    return false;
  }
  if (identity->netId_ != 0) {
    Log::Warning("Spawn of \"{}\" refused: it is spawned already", object.name());
    return false;
  }
  World::Scope scope(world_);
  // Ids count up and are not handed out again after an unspawn, so a late message for a removed
  // object does not reach a newer one.
  identity->netId_ = nextNetId_++;
  identity->isServer_ = true;
  identity->server_ = this;
  identity->connectionToClient_ = owner;
  if (owner) owner->ownedObjects_.insert(identity);
  spawned_.Add(identity->netId_, *identity);
  // The id, owner and registration are in place before the start step, so code run there can
  // already use them. Observers come only afterwards, and so receive the state that the start step
  // left.
  identity->StartServer();
  // What the start step changed is in the initial state; no change is pending.
  identity->ClearDirty(identity->allComponents(), world_.Get<NetworkTime>().time());
  RebuildObservers(*identity);
  return true;
}

void NetworkServer::SpawnSceneObjects() {
  for (NetworkIdentity* identity : world_.FindObjectsOfType<NetworkIdentity>(true)) {
    // Objects that are already spawned are skipped, so the call can be repeated, for instance
    // after more scene objects have been loaded.
    if (identity->sceneId() == 0 || identity->netId() != 0) continue;
    identity->sceneObject().SetActive(true);
    Spawn(identity->sceneObject());
  }
}

void NetworkServer::Destroy(SceneObject& object) {
  NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
  // Objects that this server has not spawned are simply destroyed. Unspawning comes first, while
  // the identity still knows its observers and owner.
  if (identity && identity->isServer_ && spawned_.Find(identity->netId_) == identity) Unspawn(*identity);
  world_.Destroy(object);
}

// An object that went through Destroy or Stop is no longer registered here, so it is not unspawned
// twice. This catches those destroyed by other ways.
void NetworkServer::OnIdentityDestroyed(NetworkIdentity& identity) {
  if (spawned_.Find(identity.netId_) == &identity) Unspawn(identity);
}

// Observers are told first, then the stop steps run while id, owner and registration still hold,
// and the links are cut last. The id is kept in a local because ResetNetworkState comes before the
// end of its use cannot be assumed by later edits.
void NetworkServer::Unspawn(NetworkIdentity& identity) {
  const std::uint32_t netId = identity.netId_;
  for (const auto& [id, observer] : identity.observers_) {
    observer->Send(ObjectDestroyMessage{netId});
    observer->observing_.erase(&identity);
  }
  identity.ClearObservers();
  if (identity.isClient_)
    if (NetworkClient* client = world_.Find<NetworkClient>()) client->Forget(identity);
  identity.StopClient();
  identity.StopServer();
  if (NetworkConnection* owner = identity.connectionToClient_) {
    owner->ownedObjects_.erase(&identity);
    if (owner->identity_ == &identity) owner->identity_ = nullptr;
  }
  spawned_.Remove(netId);
  // Must come before the reset and before the object dies: the list holds a plain pointer, which
  // BroadcastState would otherwise follow.
  Unlist(identity);
  identity.ResetNetworkState();
}

bool NetworkServer::AddPlayerForConnection(NetworkConnection& connection, SceneObject& player) {
  NetworkIdentity* identity = player.GetComponent<NetworkIdentity>();
  if (!identity) {
    Log::Error("AddPlayerForConnection: \"{}\" has no NetworkIdentity", player.name());
    return false;
  }
  if (connection.identity_) {
    Log::Warning("AddPlayerForConnection: connection {} has a player already", connection.connectionId());
    return false;
  }
  // Set before Spawn, because SendSpawn compares against it to tell the client that this object is
  // its player. It is taken back if Spawn refuses; the connection stays ready even then.
  connection.identity_ = identity;
  // RebuildObservers, run by Spawn, considers only ready connections, so an owner that is not
  // ready would miss its own player. This calls the method directly and not the ready hook.
  if (!connection.isReady_) SetClientReady(connection);
  if (!Spawn(player, &connection)) {
    connection.identity_ = nullptr;
    return false;
  }
  return true;
}

void NetworkServer::DestroyPlayerForConnection(NetworkConnection& connection) {
  // A copy is needed because Unspawn, called through Destroy, erases from ownedObjects_. Sorting
  // by network id gives a fixed order in place of one that depends on pointers.
  std::vector<NetworkIdentity*> owned(connection.ownedObjects_.begin(), connection.ownedObjects_.end());
  std::sort(owned.begin(), owned.end(),
            [](const NetworkIdentity* a, const NetworkIdentity* b) { return a->netId() < b->netId(); });
  for (NetworkIdentity* identity : owned) Destroy(identity->sceneObject());
  connection.identity_ = nullptr;
}

// Calling it again for a ready connection sends the start and finish messages again, but no spawn
// for objects it observes already, since AddObserver turns those down.
void NetworkServer::SetClientReady(NetworkConnection& connection) {
  if (!active_ || !connection.isOpen()) return;
  connection.isReady_ = true;
  connection.Send(ObjectSpawnStartedMessage{});
  for (const auto& [netId, identity] : spawned_.all()) {
    if (!ShouldObserve(*identity, connection)) continue;
    SpawnPayloads payloads;
    AddObserver(*identity, connection, payloads);
  }
  connection.Send(ObjectSpawnFinishedMessage{});
}

// Ownership is untouched: the connection's objects stay spawned and are shown to it again when it
// becomes ready.
void NetworkServer::SetClientNotReady(NetworkConnection& connection) {
  if (!connection.isReady_) return;
  connection.isReady_ = false;
  for (NetworkIdentity* identity : connection.observing_) {
    connection.Send(ObjectHideMessage{identity->netId_});
    identity->RemoveObserver(connection.connectionId());
  }
  connection.observing_.clear();
  connection.Send(NotReadyMessage{});
}

// The owner is asked about first, so it observes its object even when that is force-hidden or the
// interest rule would say no.
bool NetworkServer::ShouldObserve(const NetworkIdentity& identity, const NetworkConnection& connection) const {
  if (identity.connectionToClient_ == &connection) return true;
  if (identity.forceHidden_) return false;
  return interest_->OnCheckObserver(identity, connection);
}

void NetworkServer::RebuildObservers(NetworkIdentity& identity) {
  if (!active_ || spawned_.Find(identity.netId_) != &identity) return;
  identity.WakeBehaviours();  // it may have been hidden or shown
  std::vector<NetworkConnection*> ready;
  for (const auto& [id, connection] : connections_)
    if (connection->isReady() && connection->isOpen()) ready.push_back(connection.get());
  std::vector<NetworkConnection*> wanted;
  if (!identity.forceHidden_) interest_->OnRebuildObservers(identity, ready, wanted);
  NetworkConnection* owner = identity.connectionToClient_;
  // The owner may now be in the list twice, as in 2, 3, 3 when the rule chose it too. That does no
  // harm, as AddObserver returns early the second time.
  if (owner && owner->isReady() && owner->isOpen()) wanted.push_back(owner);
  // Only ready connections observe, whatever a rule returns.
  std::erase_if(wanted, [&](NetworkConnection* c) { return std::find(ready.begin(), ready.end(), c) == ready.end(); });

  for (auto it = identity.observers_.begin(); it != identity.observers_.end();) {
    NetworkConnection* observer = it->second;
    if (std::find(wanted.begin(), wanted.end(), observer) != wanted.end()) {
      ++it;
      continue;
    }
    observer->Send(ObjectHideMessage{identity.netId_});
    observer->observing_.erase(&identity);
    it = identity.RemoveObserver(it);
  }
  // Shared by all newcomers of this object, so its initial state is serialised once for the owner
  // and once for the others, however many there are.
  SpawnPayloads payloads;
  for (NetworkConnection* connection : wanted) AddObserver(identity, *connection, payloads);
}

// The object's side is asked first; a connection that observes already gets no second spawn
// message.
void NetworkServer::AddObserver(NetworkIdentity& identity, NetworkConnection& connection, SpawnPayloads& payloads) {
  if (!identity.AddObserver(connection)) return;
  identity.WakeBehaviours();  // someone to step for
  connection.observing_.insert(&identity);
  SendSpawn(identity, connection, payloads);
}

void NetworkServer::SendSpawn(NetworkIdentity& identity, NetworkConnection& connection, SpawnPayloads& payloads) {
  const bool isOwner = identity.connectionToClient_ == &connection;
  const bool isLocalPlayer = connection.identity_ == &identity;
  // A host's own client shares the object itself: no state to send.
  const bool remote = connection.connectionId() != 0;
  // Owner and local player flags are part of the message, so only observers with both false can
  // share its bytes. Of five remote newcomers including the owner, the owner gets its own message,
  // one observer's is written, and three reuse it.
  const bool shared = remote && !isOwner && !isLocalPlayer;
  if (shared && payloads.observerMessage) {
    connection.SendMessageBytes((*payloads.observerMessage)->bytes());
    return;
  }
  std::span<const std::uint8_t> payload;
  if (remote) {
    std::optional<PooledNetworkWriter>& copy = isOwner ? payloads.owner : payloads.observers;
    if (!copy) {
      copy.emplace(NetworkWriterPool::Get());
      if (isOwner) identity.WriteState(identity.allComponents(), true, &**copy, nullptr);
      else identity.WriteState(identity.allComponents(), true, nullptr, &**copy);
    }
    // Only a view of the pooled writer's bytes, so payloads must live until the message has been
    // written.
    payload = (*copy)->bytes();
  }
  const Transform& transform = identity.transform();
  const SpawnMessage message{identity.netId_, isLocalPlayer, isOwner, identity.sceneId_, identity.assetId_,
                             transform.localPosition(), transform.localRotation(), transform.localScale(), payload};
  if (!shared) {
    connection.Send(message);
    return;
  }
  PooledNetworkWriter& written = payloads.observerMessage.emplace(NetworkWriterPool::Get());
  if (WriteShared(*written, message)) connection.SendMessageBytes(written->bytes());
  else payloads.observerMessage.reset();
}

// Checks run from target to function to caller, and each refusal returns before any argument is
// read.
void NetworkServer::HandleCommand(NetworkConnection& connection, const CommandMessage& message) {
  NetworkBehaviour* target = RemoteCalls::FindTarget(spawned_, message.netId, message.componentIndex, "server");
  if (!target) return;
  const RemoteCall* call = RemoteCalls::Find(message.functionHash);
  // The hash may belong to another kind of remote call, and a client may start only commands.
  if (!call || call->kind != RemoteCallKind::Command) {
    Log::Warning("server: refused an unknown command {} from connection {}", message.functionHash,
                 connection.connectionId());
    return;
  }
  // Hash and component index come separately from the client, so they need not fit together; the
  // call must not run on a component of another class.
  if (!call->isDeclaredBy(*target)) {
    Log::Warning("server: refused Command {} from connection {}: component {} of \"{}\" is no {}", call->methodName,
                 connection.connectionId(), message.componentIndex, target->name(), call->className);
    return;
  }
  NetworkConnection* owner = target->connectionToClient();
  // An object without an owner is refused here too, since null differs from the sender. Commands
  // with another source skip this check.
  if (call->source == CommandSource::Owner && owner != &connection) {
    if (owner)
      Log::Warning("server: refused Command {} on \"{}\" from connection {}: only its owner may call it",
                   call->methodName, target->name(), connection.connectionId());
    else
      Log::Warning("server: refused Command {} on \"{}\" from connection {}: the object has no owner",
                   call->methodName, target->name(), connection.connectionId());
    return;
  }
  NetworkReader arguments(message.payload, &spawned_);
  try {
    RemoteCalls::Receive(*call, *target, arguments);
  } catch (const EndOfDataError& error) {
    Log::Error("server: refused Command {} on \"{}\" from connection {}: {}", call->methodName, target->name(),
               connection.connectionId(), error.what());
  }
}

}  // namespace engine
