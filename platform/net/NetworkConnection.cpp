#include "net/NetworkConnection.h"

#include "engine/scene/World.h"
#include "net/MessageBatch.h"
#include "net/NetworkTime.h"

namespace engine {

NetworkConnection::NetworkConnection(World& world, int connectionId, std::string address, std::size_t maxPacketSize)
    : world_(world), connectionId_(connectionId), address_(std::move(address)), maxPacketSize_(maxPacketSize) {}

NetworkConnection::~NetworkConnection() = default;

bool NetworkConnection::SendMessageBytes(std::span<const std::uint8_t> message) {
  if (!open_) return false;
  const std::size_t framed = MessageBatch::FramedSize(message.size());
  if (MessageBatch::kTimestampSize + framed > maxPacketSize_) {
    Log::Error("a message of {} bytes to connection {} is larger than a packet of {} bytes can carry",
               message.size(), connectionId_, maxPacketSize_);
    return false;
  }
  if (batch_.size() + framed > maxPacketSize_) Flush();
  if (batch_.size() == 0) MessageBatch::Begin(batch_);
  MessageBatch::Append(batch_, message);
  return true;
}

void NetworkConnection::Flush() {
  if (batch_.size() == 0) return;
  if (open_) {
    MessageBatch::Stamp(batch_, world_.Get<NetworkTime>().time());
    SendPacket(batch_.bytes());
  }
  batch_.Reset();
}

void NetworkConnection::ReceivePacket(std::span<const std::uint8_t> packet, const MessageHandlers& handlers,
                                      const SpawnedObjects* spawned) {
  if (packet.size() > maxPacketSize_) {
    Log::Error("refused a packet of {} bytes from connection {}: the limit is {}", packet.size(), connectionId_,
               maxPacketSize_);
    return;
  }
  double timestamp = 0;
  auto fault = MessageBatch::Read(packet, timestamp, [&](std::span<const std::uint8_t> message) {
    handlers.Handle(*this, message, spawned);
    return open_;
  });
  if (packet.size() >= MessageBatch::kTimestampSize) remoteTimeStamp_ = timestamp;
  if (fault) Log::Error("refused the rest of a packet from connection {}: {}", connectionId_, *fault);
}

}  // namespace engine
