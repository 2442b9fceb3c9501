#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/ThrottledLog.h"
#include "net/MessageHandlers.h"
#include "net/NetworkMessage.h"
#include "net/NetworkWriter.h"
#include "net/NetworkWriterPool.h"

namespace engine {

class AdmissionQueue;
class NetworkIdentity;
class SpawnedObjects;
class World;

// One end of a link between a server and a client: on the server, one per
// client; on a client, the one to its server. Messages sent in a frame wait in
// the connection's batch and leave together in one packet (or more, when they
// do not fit) behind the sender's network time when the frame ends.
//
// What the other side sends may cost this side only so much (a server sets the
// limits; they are unlimited otherwise): a budget of messages per frame, beyond
// which the rest waits here in order, and a number of refused messages within a
// second, beyond which the connection is closed. A message that the handlers
// count as an admission waits, with all behind it, until the server's admission
// queue lets the connection in (see AdmissionQueue). The warnings and errors its
// messages cause are throttled per connection (see ThrottledLog).
class NetworkConnection {
 public:
  struct InputLimits {
    std::size_t messagesPerFrame = SIZE_MAX;
    std::size_t refusedPerSecond = SIZE_MAX;
  };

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
  // False when some of it waits for the next frame's budget.
  bool ReceivePacket(std::span<const std::uint8_t> packet, const MessageHandlers& handlers,
                     const SpawnedObjects* spawned);
  bool waiting() const { return !waiting_.empty(); }
  // A new frame's budget, first spent on what waits. False when some still waits.
  bool ReceiveWaiting(const MessageHandlers& handlers, const SpawnedObjects* spawned);
  // Writes what the throttled log held back, once a second (at once when forced).
  void FlushLog(bool force = false);

 protected:
  virtual void SendPacket(std::span<const std::uint8_t> packet) = 0;
  void MarkClosed() { open_ = false; }

 private:
  void HandlePacket(std::span<const std::uint8_t> packet, const MessageHandlers& handlers,
                    const SpawnedObjects* spawned);
  // True when it passed the limit and closed the connection.
  bool CountRefused(double now);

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
  double openedAt_;
  InputLimits limits_;
  std::size_t messagesLeft_ = SIZE_MAX;
  AdmissionQueue* admissions_ = nullptr;
  bool waitsForAdmission_ = false;  // this frame
  // Packets, or the rest of one, over the frame's budget: each with its timestamp.
  std::deque<std::vector<std::uint8_t>> waiting_;
  double refusalWindowStart_ = 0;
  std::size_t refusedInWindow_ = 0;
  ThrottledLog log_;
};

}  // namespace engine
