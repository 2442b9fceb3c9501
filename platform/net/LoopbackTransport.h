#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/Transport.h"

namespace engine {

// A transport inside one process: each world (a server, clients) owns its own
// LoopbackTransport, and a client reaches a listening one by address and port,
// as over a network. Everything a side sends, and every connect and disconnect,
// waits in the receiver's queue until the receiver's Poll, so nothing runs inside
// the sender's call or crosses worlds at once. Packets above the size cap are
// refused on both ends. All worlds using it run on one thread.
//
// A server bound to "0.0.0.0" (or "") takes any address; "localhost" is 127.0.0.1.
class LoopbackTransport final : public Transport {
 public:
  static constexpr std::size_t kDefaultMaxPacketSize = 128 * 1024;

  explicit LoopbackTransport(std::size_t maxPacketSize = kDefaultMaxPacketSize);
  ~LoopbackTransport() override;
  LoopbackTransport(const LoopbackTransport&) = delete;
  LoopbackTransport& operator=(const LoopbackTransport&) = delete;

  bool ServerStart(const std::string& address, std::uint16_t port) override;
  bool ServerActive() const override { return server_ != nullptr; }
  bool ServerSend(int connectionId, std::span<const std::uint8_t> packet, int channel = 0) override;
  void ServerDisconnect(int connectionId) override;
  std::string ServerAddress(int connectionId) const override;
  void ServerStop() override;

  void ClientConnect(const std::string& address, std::uint16_t port) override;
  bool ClientConnected() const override;
  bool ClientSend(std::span<const std::uint8_t> packet, int channel = 0) override;
  void ClientDisconnect() override;

  void Poll() override;
  std::size_t MaxPacketSize() const override { return maxPacketSize_; }

 private:
  struct Mailbox;
  // One client's link: the two mailboxes it joins.
  struct Link {
    int connectionId;
    std::weak_ptr<Mailbox> server;
    std::weak_ptr<Mailbox> client;
    bool open = true;
  };
  struct Event {
    enum class Kind { ServerConnected, ServerData, ServerDisconnected, ClientConnected, ClientData, ClientDisconnected };
    Kind kind;
    std::shared_ptr<Link> link;  // none for a connect that found no server
    std::vector<std::uint8_t> packet;
  };
  struct Mailbox {
    std::deque<Event> events;
  };
  struct Listener;

  static void Post(const std::weak_ptr<Mailbox>& to, Event event);
  bool Fits(std::span<const std::uint8_t> packet) const;
  void CloseLink(const std::shared_ptr<Link>& link);

  std::size_t maxPacketSize_;
  std::shared_ptr<Mailbox> mailbox_;
  std::shared_ptr<Listener> server_;  // set while listening
  std::shared_ptr<Link> client_;      // set while this side is a connected client
};

}  // namespace engine
