#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/WorldSystem.h"
#include "net/AdmissionQueue.h"
#include "net/NetworkAuthenticator.h"
#include "net/InterestManagement.h"
#include "net/MessageHandlers.h"
#include "net/NetworkConnection.h"
#include "net/NetworkWriterPool.h"

namespace engine {

class LocalConnection;
class NetworkAuthenticator;
class NetworkIdentity;
class SceneObject;
class SpawnedObjects;
class Transport;
class World;
struct CommandMessage;

// The server side of a world (world.Get<NetworkServer>()): its connections, the
// objects it has spawned and who observes each of them.
//
// Each frame it first reads what its transport and its host's own client sent
// (handlers run then), and at the end of the frame serialises the changes of
// every object that has observers once, sends the same bytes to every observer
// (the owner's copy also carries owner-only components) and sends every
// connection's batch. Objects list themselves when they change, so a frame
// visits only those.
//
// A connection goes through the authenticator given to the server, if any, before
// its messages that need authentication are taken, and is closed when that takes
// longer than the login time-out. The hooks are where a network manager comes in;
// empty hooks do the defaults written beside them.
//
// What a client sends may cost only so much: each frame a connection's messages
// are handled up to the message budget, and the rest waits (its transport holds
// it back); a connection whose messages are refused more often than the refusal
// limit within a second is closed. Admissions (ReadyMessage, and what the game
// counts as one) take at most about admissionTime of a frame, the rest waiting in
// line for later frames (see AdmissionQueue).
//
// The transport must outlive the server's world.
class NetworkServer final : public WorldSystem {
 public:
  struct Hooks {
    std::function<void(NetworkConnection&)> connected;     // authenticated; default: nothing
    std::function<void(NetworkConnection&)> disconnected;  // default: DestroyPlayerForConnection
    std::function<void(NetworkConnection&)> ready;         // ReadyMessage; default: SetClientReady
    std::function<void(NetworkConnection&)> addPlayer;     // AddPlayerMessage; default: a warning
  };

  explicit NetworkServer(World& world);
  ~NetworkServer() override;

  // Whether a server runs in the world, for the game's server-only checks.
  static bool ActiveIn(const World& world);
  bool active() const { return active_; }
  // Starts serving the transport's clients; false (logged) when it cannot listen.
  // The transport must outlive the server.
  bool Listen(Transport& transport, const std::string& address, std::uint16_t port);
  // Starts without a transport: a host serving its own client alone.
  void Start();
  // Unspawns every object (scene objects are deactivated, the others destroyed)
  // and closes every connection.
  void Stop();

  std::size_t maxConnections = 1024;
  std::size_t messageBudget = 256;  // per connection and frame
  std::size_t refusalLimit = 100;   // refused messages per connection within a second
  double loginTimeout = 10;         // seconds from connecting to being authenticated
  // For all connections' admissions in a frame; the largest value admits everyone at once.
  AdmissionQueue::Duration admissionTime = AdmissionQueue::Duration::max();
  Hooks hooks;

  // What a client the server has no room for is told before it is closed, here
  // or by the transport's own caps; without it the client is closed without a word.
  template <NetworkMessage T>
  void FullServerMessage(const T& message) {
    NetworkWriter writer;
    WriteMessage(writer, message);
    fullServerMessage_.assign(writer.bytes().begin(), writer.bytes().end());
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
  template <NetworkMessage T>
  void CountAsAdmission(bool admission = true) {
    handlers_.CountAsAdmission<T>(admission);
  }
  // Connections waiting in line for an admission.
  std::size_t admissionsWaiting() const { return admissions_.waiting(); }

  // Given, the authenticator lets connections in (see NetworkAuthenticator).
  void authenticator(NetworkAuthenticator* value);
  void interestManagement(std::unique_ptr<InterestManagement> rule);
  const InterestManagement& interestManagement() const { return *interest_; }

  // Every open connection by id; the host's own client is 0.
  const std::map<int, std::unique_ptr<NetworkConnection>>& connections() const { return connections_; }
  NetworkConnection* localConnection() const;
  bool localClientActive() const { return localConnection() != nullptr; }

  template <NetworkMessage T>
  void SendToAll(const T& message, bool readyOnly = false) {
    for (auto& [id, connection] : connections_)
      if (!readyOnly || connection->isReady()) connection->Send(message);
  }
  // To every observer of the object (its owner included).
  template <NetworkMessage T>
  void SendToObservers(NetworkIdentity& identity, const T& message) {
    PooledNetworkWriter writer = NetworkWriterPool::Get();
    if (WriteShared(*writer, message)) SendToObservers(identity, writer->bytes());
  }
  void SendToObservers(NetworkIdentity& identity, std::span<const std::uint8_t> message);

  // Gives the object a network id, starts it on the server and shows it to its
  // observers. The owner, if any, may send its commands. False, logged, for an
  // object without a NetworkIdentity, one already spawned, or where no server runs.
  bool Spawn(SceneObject& object, NetworkConnection* owner = nullptr);
  // Spawns every object of the world with a scene id that is not spawned yet.
  void SpawnSceneObjects();
  // Removes the object from every observer and destroys it at the end of the frame.
  void Destroy(SceneObject& object);
  // Spawns the player object owned by the connection (making it ready first).
  bool AddPlayerForConnection(NetworkConnection& connection, SceneObject& player);
  // Destroys every object the connection owns.
  void DestroyPlayerForConnection(NetworkConnection& connection);
  // The connection takes the objects it may observe (between spawn-started and
  // spawn-finished messages), and those spawned later.
  void SetClientReady(NetworkConnection& connection);
  void SetClientNotReady(NetworkConnection& connection);
  // Asks the interest rule again who observes the object; those who stop get a
  // hide message, those who start a spawn.
  void RebuildObservers(NetworkIdentity& identity);

  void BeginFrame() override;
  void EndFrame() override;

 private:
  friend class NetworkClient;
  friend class NetworkIdentity;

  // The two copies of an object's initial state, written once for all observers,
  // and the spawn message that every observer but the owner reads alike.
  struct SpawnPayloads {
    std::optional<PooledNetworkWriter> owner;
    std::optional<PooledNetworkWriter> observers;
    std::optional<PooledNetworkWriter> observerMessage;
  };

  // Writes a message that several connections get; false, logged, when it cannot be written.
  template <NetworkMessage T>
  static bool WriteShared(NetworkWriter& writer, const T& message) {
    try {
      WriteMessage(writer, message);
      return true;
    } catch (const NetworkWriteError& error) {
      Log::Error("{} not sent: {}", T::messageName, error.what());
      return false;
    }
  }

  void AcceptLocalClient(LocalConnection& clientEnd);
  void OnTransportConnected(int connectionId);
  std::vector<std::uint8_t> FullServerPacket() const;
  void ReceiveWaiting();
  void CheckConnections();
  void OnTransportData(int connectionId, std::span<const std::uint8_t> packet);
  void OnConnected(NetworkConnection& connection);
  void OnAuthenticated(NetworkConnection& connection);
  void OnDisconnected(int connectionId);
  void OnIdentityDestroyed(NetworkIdentity& identity);
  void Unspawn(NetworkIdentity& identity);
  bool ShouldObserve(const NetworkIdentity& identity, const NetworkConnection& connection) const;
  void AddObserver(NetworkIdentity& identity, NetworkConnection& connection, SpawnPayloads& payloads);
  void SendSpawn(NetworkIdentity& identity, NetworkConnection& connection, SpawnPayloads& payloads);
  void HandleCommand(NetworkConnection& connection, const CommandMessage& message);
  // The object has changes to send; it stays listed until they are sent.
  void ListChanged(NetworkIdentity& identity);
  bool IsListed(const NetworkIdentity& identity) const;
  void Unlist(NetworkIdentity& identity);
  void BroadcastState();
  void BroadcastChanges(NetworkIdentity& identity, double now);
  template <class Body>
  void RunHook(const char* what, Body&& body);

  World& world_;
  SpawnedObjects& spawned_;
  Transport* transport_ = nullptr;
  bool active_ = false;
  MessageHandlers handlers_{"server"};
  AdmissionQueue admissions_;
  std::map<int, std::unique_ptr<NetworkConnection>> connections_;
  // Closed connections live until the next frame: a handler may still hold one.
  std::vector<std::unique_ptr<NetworkConnection>> retired_;
  std::uint32_t nextNetId_ = 1;
  // The changed objects with their network ids, so that putting them in order
  // reads none of them; an unspawned one leaves no identity.
  struct Listed {
    std::uint32_t netId;
    NetworkIdentity* identity;
  };
  std::vector<Listed> changed_;
  std::vector<Listed> sending_;
  // What changed_ needs before a send, kept as it is filled so that a send
  // makes one pass over it: an unspawned object left a gap, an object was
  // listed after one with a higher network id.
  bool changedHasGaps_ = false;
  bool changedOutOfOrder_ = false;
  // Moves at each send: an object listed in an earlier generation is not listed.
  std::uint32_t listGeneration_ = 1;
  std::unique_ptr<InterestManagement> interest_;
  Ref<NetworkAuthenticator> authenticator_;
  std::vector<std::uint8_t> fullServerMessage_;
  AuthenticatorListening listening_;  // whose events we listen to
};

}  // namespace engine
