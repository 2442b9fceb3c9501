/*
 * Ties a network connection to a transport, with one class for each end of the line. Both mark
 * themselves closed before they tell the transport, and both send on its default channel 0. The
 * packet limit is read from the transport once, at construction.
 */
#pragma once

#include "net/NetworkConnection.h"
#include "net/Transport.h"

namespace engine {

// The server's connection to one client of its transport.
class ConnectionToClient final : public NetworkConnection {
 public:
  ConnectionToClient(World& world, Transport& transport, int connectionId)
      : NetworkConnection(world, connectionId, transport.ServerAddress(connectionId), transport.MaxPacketSize()),
        transport_(transport) {}

  void Disconnect() override {
    if (!isOpen()) return;
    MarkClosed();
    transport_.ServerDisconnect(connectionId());
  }

 protected:
  void SendPacket(std::span<const std::uint8_t> packet) override { transport_.ServerSend(connectionId(), packet); }

 private:
  // Held by reference, so the transport must outlive the connection.
  Transport& transport_;
};

// A client's connection to its server through a transport.
class ConnectionToServer final : public NetworkConnection {
 public:
  // Takes id 0, which cannot be mistaken for a client's: the transport's ids on the server are
  // positive.
  ConnectionToServer(World& world, Transport& transport, std::string address)
      : NetworkConnection(world, 0, std::move(address), transport.MaxPacketSize()), transport_(transport) {}

  void Disconnect() override {
    if (!isOpen()) return;
    MarkClosed();
    transport_.ClientDisconnect();
  }

 protected:
  void SendPacket(std::span<const std::uint8_t> packet) override { transport_.ClientSend(packet); }

 private:
  Transport& transport_;
};

}  // namespace engine
