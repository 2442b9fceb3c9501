#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"

namespace engine {

// How messages share a transport packet: the sender's network time (a double),
// then each message behind its size (a var uint). The size lets a receiver skip a
// message it refuses and go on with the next one.
class MessageBatch {
 public:
  static constexpr std::size_t kTimestampSize = 8;

  static std::size_t FramedSize(std::size_t messageSize) {
    std::size_t prefix = 1;
    for (std::size_t rest = messageSize >> 7; rest != 0; rest >>= 7) ++prefix;
    return prefix + messageSize;
  }
  // Starts a packet in an empty writer; the timestamp is set when it is sent.
  static void Begin(NetworkWriter& batch) { batch.WriteDouble(0); }
  static void Append(NetworkWriter& batch, std::span<const std::uint8_t> message) {
    batch.WriteVarUInt(message.size());
    batch.WriteBytes(message);
  }
  static void Stamp(NetworkWriter& batch, double timestamp) { batch.WriteDoubleAt(0, timestamp); }

  // Reads the packet's timestamp and hands each message to `handle`, which
  // returns false to stop. Returns why the packet was cut short by a framing
  // fault, or none; the messages before the fault have been handled.
  template <class Handle>
  static std::optional<std::string> Read(std::span<const std::uint8_t> packet, double& timestamp, Handle&& handle) {
    if (packet.size() < kTimestampSize)
      return "a packet of " + std::to_string(packet.size()) + " bytes is shorter than its timestamp";
    NetworkReader reader(packet);
    timestamp = reader.ReadDouble();
    while (reader.remaining() > 0) {
      std::span<const std::uint8_t> message;
      try {
        const std::uint64_t size = reader.ReadVarUInt();
        if (size > reader.remaining())
          return "a message of " + std::to_string(size) + " bytes runs past the end of its packet";
        message = reader.ReadBytes(static_cast<std::size_t>(size));
      } catch (const EndOfDataError& error) {
        return std::string(error.what());
      }
      if (!handle(message)) break;
    }
    return std::nullopt;
  }
};

}  // namespace engine
