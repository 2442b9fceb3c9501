#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "net/NetworkConnection.h"

namespace engine {

// The in-process link of a host: the server's connection to the host's own
// client and the client's to the server, paired. A packet goes into the peer's
// queue and is handled when the peer's side next reads its input, so nothing runs
// inside the sender's call. Its connection id is 0.
class LocalConnection final : public NetworkConnection {
 public:
  static constexpr std::size_t kMaxPacketSize = 128 * 1024;

  explicit LocalConnection(World& world) : NetworkConnection(world, 0, "local", kMaxPacketSize) {}
  ~LocalConnection() override;

  static void Pair(LocalConnection& a, LocalConnection& b);
  // Closes both ends; each side notices when it next reads its input.
  void Disconnect() override;

  // The packets that arrived, oldest first; the owner's side empties it.
  std::deque<std::vector<std::uint8_t>> TakeReceived();

 protected:
  void SendPacket(std::span<const std::uint8_t> packet) override;

 private:
  LocalConnection* peer_ = nullptr;
  std::deque<std::vector<std::uint8_t>> received_;
};

}  // namespace engine
