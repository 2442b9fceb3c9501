#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>

#include "engine/runtime/Log.h"
#include "net/MessageHandlers.h"
#include "net/NetworkMessage.h"
#include "net/NetworkWriter.h"
#include "net/NetworkWriterPool.h"

namespace engine {

class NetworkIdentity;
class SpawnedObjects;
class World;

// One end of a link between a server and a client: on the server, one per
// client; on a client, the one to its server. Messages sent in a frame wait in
// the connection's batch and leave together in one packet (or more, when they
// do not fit) behind the sender's network time when the frame ends.
class NetworkConnection {
 public:
  NetworkConnection(World& world, int connectionId, std::string address, std::size_t maxPacketSize);
  virtual ~NetworkConnection();
  NetworkConnection(const NetworkConnection&) = delete;
  NetworkConnection& operator=(const NetworkConnection&) = delete;

  // Positive for a transport's connections, 0 for the in-process one of a host.
  int connectionId() const { return connectionId_; }
  const std::string& address() const { return address_; }
  bool isAuthenticated() const { return isAuthenticated_; }
  // The client may take the objects it observes (server side: it said so).
  bool isReady() const { return isReady_; }
  bool isOpen() const { return open_; }
  // The player object of this connection, or none.
  NetworkIdentity* identity() const { return identity_; }
  // Server side: the objects this connection owns and those it observes.
  const std::unordered_set<NetworkIdentity*>& ownedObjects() const { return ownedObjects_; }
  const std::unordered_set<NetworkIdentity*>& observing() const { return observing_; }
  // The network time the other side stamped on its last packet.
  double remoteTimeStamp() const { return remoteTimeStamp_; }

  // Writes the message with a pooled writer and adds it to the batch. False, with
  // the reason logged, when it cannot be written or cannot fit a packet.
  template <NetworkMessage T>
  bool Send(const T& message) {
    PooledNetworkWriter writer = NetworkWriterPool::Get();
    try {
      WriteMessage(*writer, message);
    } catch (const NetworkWriteError& error) {
      Log::Error("{} not sent to connection {}: {}", T::messageName, connectionId_, error.what());
      return false;
    }
    return SendMessageBytes(writer->bytes());
  }
  // A message already written (id and fields), as broadcasts share one copy.
  bool SendMessageBytes(std::span<const std::uint8_t> message);
  // Sends the waiting batch now.
  void Flush();
  // Closes the link; the side that owns the connection cleans up.
  virtual void Disconnect() = 0;

  // Handles a packet that came from the other side: its timestamp, then each
  // message through the handlers. Faults are logged and refuse what they touch.
  void ReceivePacket(std::span<const std::uint8_t> packet, const MessageHandlers& handlers,
                     const SpawnedObjects* spawned);

 protected:
  virtual void SendPacket(std::span<const std::uint8_t> packet) = 0;
  void MarkClosed() { open_ = false; }

 private:
  friend class NetworkServer;
  friend class NetworkClient;

  World& world_;
  int connectionId_;
  std::string address_;
  std::size_t maxPacketSize_;
  bool isAuthenticated_ = false;
  bool isReady_ = false;
  bool open_ = true;
  NetworkIdentity* identity_ = nullptr;
  std::unordered_set<NetworkIdentity*> ownedObjects_;
  std::unordered_set<NetworkIdentity*> observing_;
  double remoteTimeStamp_ = 0;
  NetworkWriter batch_;
};

}  // namespace engine
