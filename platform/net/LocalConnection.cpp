/*
 * Joins two connections by plain pointers to each other: sending copies the packet into the peer's
 * queue, and closing marks both ends.
 */
#include "net/LocalConnection.h"

#include <utility>

namespace engine {

// Clears the peer's pointer back, so its later sends find no peer and are dropped.
LocalConnection::~LocalConnection() {
  if (peer_) {
    peer_->peer_ = nullptr;
    peer_->MarkClosed();
  }
}

void LocalConnection::Pair(LocalConnection& a, LocalConnection& b) {
  a.peer_ = &b;
  b.peer_ = &a;
}

void LocalConnection::Disconnect() {
  MarkClosed();
  if (peer_) peer_->MarkClosed();
}

std::deque<std::vector<std::uint8_t>> LocalConnection::TakeReceived() { return std::exchange(received_, {}); }

void LocalConnection::SendPacket(std::span<const std::uint8_t> packet) {
  if (peer_ && peer_->isOpen()) peer_->received_.emplace_back(packet.begin(), packet.end());
}

}  // namespace engine
