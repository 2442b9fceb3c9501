/*
 * Batches outgoing messages into packets and feeds incoming ones to the handlers under a per-frame
 * budget. Sending gathers framed messages in batch_ until Flush stamps and sends them. Receiving
 * goes through HandlePacket, which stops when the budget, an admission or a closed link says so
 * and puts the unread part at the front of waiting_. ReceiveWaiting has to run first in a frame:
 * it refills the budget and drains waiting_ before new packets are taken.
 */
#include "net/NetworkConnection.h"

#include <chrono>
#include <optional>

#include "engine/scene/World.h"
#include "net/AdmissionQueue.h"
#include "net/MessageBatch.h"
#include "net/NetworkTime.h"

namespace engine {

NetworkConnection::NetworkConnection(World& world, int connectionId, std::string address, std::size_t maxPacketSize)
    : world_(world),
      connectionId_(connectionId),
      address_(std::move(address)),
      maxPacketSize_(maxPacketSize),
      openedAt_(world.clock().Now()) {}

NetworkConnection::~NetworkConnection() = default;

bool NetworkConnection::SendMessageBytes(std::span<const std::uint8_t> message) {
  if (!open_) return false;
  const std::size_t framed = MessageBatch::FramedSize(message.size());
  // Measured against an empty packet, since a message is not split over several. Past this check,
  // a flush below is enough to make room.
  if (MessageBatch::kTimestampSize + framed > maxPacketSize_) {
    Log::Error("a message of {} bytes to connection {} is larger than a packet of {} bytes can carry",
               message.size(), connectionId_, maxPacketSize_);
    return false;
  }
  // With a limit of 1000, a batch of 900 bytes and a framed message of 150, the batch leaves first
  // and the message opens a new one.
  if (batch_.size() + framed > maxPacketSize_) Flush();
  if (batch_.size() == 0) MessageBatch::Begin(batch_);
  MessageBatch::Append(batch_, message);
  return true;
}

void NetworkConnection::Flush() {
  if (batch_.size() == 0) return;
  if (open_) {
    // Stamped on leaving, not in Begin, so the time is that of the send and not of the first
    // message.
    MessageBatch::Stamp(batch_, world_.Get<NetworkTime>().time());
    SendPacket(batch_.bytes());
  }
  // Also reached when the link is closed: what was batched is then dropped.
  batch_.Reset();
}

bool NetworkConnection::ReceivePacket(std::span<const std::uint8_t> packet, const MessageHandlers& handlers,
                                      const SpawnedObjects* spawned) {
  // Behind what waits, so that the order holds.
  if (!waiting_.empty()) {
    waiting_.emplace_back(packet.begin(), packet.end());
    return false;
  }
  HandlePacket(packet, handlers, spawned);
  return waiting_.empty();
}

bool NetworkConnection::ReceiveWaiting(const MessageHandlers& handlers, const SpawnedObjects* spawned) {
  messagesLeft_ = limits_.messagesPerFrame;
  waitsForAdmission_ = false;
  while (!waiting_.empty() && messagesLeft_ > 0 && !waitsForAdmission_ && open_) {
    // Taken out before the call, because HandlePacket may push the unread rest to the front again.
    std::vector<std::uint8_t> packet = std::move(waiting_.front());
    waiting_.pop_front();
    HandlePacket(packet, handlers, spawned);
  }
  if (!open_) waiting_.clear();
  return waiting_.empty();
}

void NetworkConnection::HandlePacket(std::span<const std::uint8_t> packet, const MessageHandlers& handlers,
                                     const SpawnedObjects* spawned) {
  if (messagesLeft_ == 0 || waitsForAdmission_) {
    // Nothing else waits here, as ReceivePacket queues behind older packets itself, so the front
    // keeps the order.
    waiting_.emplace_front(packet.begin(), packet.end());
    return;
  }
  const double now = world_.clock().Now();
  bool overLimit = false;
  std::size_t handledUpTo = MessageBatch::kTimestampSize;
  std::optional<std::string> fault;
  {
    ThrottledLog::Scope scope(log_, now);
    if (packet.size() > maxPacketSize_) {
      Log::Error("refused a packet of {} bytes from connection {}: the limit is {}", packet.size(), connectionId_,
                 maxPacketSize_);
      overLimit = CountRefused(now);
    } else {
      double timestamp = 0;
      fault = MessageBatch::Read(packet, timestamp, [&](std::span<const std::uint8_t> message) {
        const bool admission = admissions_ && handlers.IsAdmission(*this, message);
        if (admission && !admissions_->Enter(connectionId_)) {
          waitsForAdmission_ = true;
          // Returns before handledUpTo moves or the budget is charged, so this message is read
          // again in a later frame.
          return false;
        }
        const std::size_t problems = scope.problems();
        const auto started = std::chrono::steady_clock::now();
        handlers.Handle(*this, message, spawned);
        if (admission) admissions_->Spent(std::chrono::steady_clock::now() - started);
        // A message that made the side complain was refused, by the layer or by the game.
        if (scope.problems() > problems) overLimit = CountRefused(now);
        --messagesLeft_;
        // The end of this message as an offset into the packet; it relies on message being a view
        // into packet.
        handledUpTo = static_cast<std::size_t>(message.data() + message.size() - packet.data());
        return open_ && messagesLeft_ > 0;
      });
      if (packet.size() >= MessageBatch::kTimestampSize) remoteTimeStamp_ = timestamp;
      if (fault) {
        Log::Error("refused the rest of a packet from connection {}: {}", connectionId_, *fault);
        overLimit = CountRefused(now);
      }
    }
  }
  if (overLimit) {
    Log::Warning("closed connection {} from {}: more than {} refused messages within a second", connectionId_,
                 address_, limits_.refusedPerSecond);
    return;
  }
  // The rest over the budget waits, behind the packet's own timestamp.
  if (!fault && open_ && handledUpTo < packet.size()) {
    // The timestamp is copied in front so that the rest can be read as a packet of its own. With
    // three messages and a budget of one, it holds the timestamp, then messages two and three.
    std::vector<std::uint8_t> rest(packet.begin(), packet.begin() + MessageBatch::kTimestampSize);
    rest.insert(rest.end(), packet.begin() + static_cast<std::ptrdiff_t>(handledUpTo), packet.end());
    waiting_.push_front(std::move(rest));
  }
}

bool NetworkConnection::CountRefused(double now) {
  // The window is fixed, not sliding: it restarts at the first refusal a second or more after its
  // start. With a limit of 3, the fourth refusal inside one window disconnects.
  if (now - refusalWindowStart_ >= 1.0) {
    refusalWindowStart_ = now;
    refusedInWindow_ = 0;
  }
  if (++refusedInWindow_ <= limits_.refusedPerSecond || !open_) return false;
  Disconnect();
  return true;
}

void NetworkConnection::FlushLog(bool force) { log_.Flush(world_.clock().Now(), force); }

}  // namespace engine
