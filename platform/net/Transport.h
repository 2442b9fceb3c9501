#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Where packets travel. A transport moves whole packets (byte blocks) between one
// server and its clients; it does no game work. I/O is polled from the main loop
// (Poll), and every callback runs inside Poll on the main thread.
//
// Connection ids on the server are positive and never reused while the server runs.
// Channel 0 is reliable and ordered; it is the only channel the game uses.
class Transport {
 public:
  virtual ~Transport() = default;

  // Server side.
  struct ServerEvents {
    std::function<void(int connectionId)> connected;
    std::function<void(int connectionId, std::span<const std::uint8_t> packet, int channel)> data;
    std::function<void(int connectionId)> disconnected;
    std::function<void(int connectionId, const std::string& problem)> error;
    // The packet a client gets when the server has no room for it, before it is
    // closed; none or empty: it is closed without a word.
    std::function<std::vector<std::uint8_t>()> refusal;
  };
  // Starts listening; false (with the reason logged) when it cannot.
  virtual bool ServerStart(const std::string& address, std::uint16_t port) = 0;
  virtual bool ServerActive() const = 0;
  // Queues a packet; false when the connection is unknown or its queue is full
  // (the connection is then dropped).
  virtual bool ServerSend(int connectionId, std::span<const std::uint8_t> packet, int channel = 0) = 0;
  virtual void ServerDisconnect(int connectionId) = 0;
  // While held back, the connection's packets are not delivered: they wait, in its
  // socket where there is one, which pushes back on the sender. A transport that
  // cannot wait delivers them anyway.
  virtual void ServerHoldBack(int connectionId, bool held) {
    (void)connectionId;
    (void)held;
  }
  // The remote address of a connection, for logs and per-address limits.
  virtual std::string ServerAddress(int connectionId) const = 0;
  virtual void ServerStop() = 0;

  // Client side.
  struct ClientEvents {
    std::function<void()> connected;
    std::function<void(std::span<const std::uint8_t> packet, int channel)> data;
    std::function<void()> disconnected;
    std::function<void(const std::string& problem)> error;
  };
  // Begins connecting; the connected or disconnected event tells how it went.
  virtual void ClientConnect(const std::string& address, std::uint16_t port) = 0;
  virtual bool ClientConnected() const = 0;
  virtual bool ClientSend(std::span<const std::uint8_t> packet, int channel = 0) = 0;
  virtual void ClientDisconnect() = 0;

  // Delivers what arrived and flushes what was queued, on both sides.
  virtual void Poll() = 0;

  // The largest packet either side accepts; a larger one is refused.
  virtual std::size_t MaxPacketSize() const = 0;

  ServerEvents serverEvents;
  ClientEvents clientEvents;
};

}  // namespace engine
