#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Packets on a byte stream: a 4-byte little-endian length, then the bytes.
// A frame of length 0 carries nothing; it keeps an idle connection alive.
class FrameCodec {
 public:
  static constexpr std::size_t kHeaderSize = 4;

  static void Append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> packet) {
    auto length = static_cast<std::uint32_t>(packet.size());
    for (std::size_t i = 0; i < kHeaderSize; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    out.insert(out.end(), packet.begin(), packet.end());
  }

  explicit FrameCodec(std::size_t maxPacketSize) : maxPacketSize_(maxPacketSize) {}

  // Cuts received bytes into packets and hands each whole one to onPacket, which
  // returns whether to go on. A packet is a view that lives until onPacket returns.
  // Returns how many bytes it took: all of them, unless onPacket said stop (the
  // rest is the caller's to feed again) or a length prefix is over the limit
  // (refused(): nothing was allocated for it, and the rest of the stream cannot be
  // trusted).
  template <typename OnPacket>
  std::size_t Feed(std::span<const std::uint8_t> bytes, OnPacket&& onPacket) {
    const std::size_t given = bytes.size();
    while (!bytes.empty() && !refused_) {
      if (headerFilled_ < kHeaderSize) {
        std::size_t header = std::min(kHeaderSize - headerFilled_, bytes.size());
        std::copy_n(bytes.begin(), header, header_.begin() + headerFilled_);
        headerFilled_ += header;
        bytes = bytes.subspan(header);
        if (headerFilled_ < kHeaderSize) break;
        length_ = 0;
        for (std::size_t i = 0; i < kHeaderSize; ++i) length_ |= std::uint32_t{header_[i]} << (8 * i);
        if (length_ > maxPacketSize_) {
          refused_ = true;
          break;
        }
        body_.clear();
        // A whole packet in hand is passed on without copying.
        if (bytes.size() >= length_) {
          headerFilled_ = 0;
          std::span<const std::uint8_t> packet = bytes.first(length_);
          bytes = bytes.subspan(length_);
          if (length_ > 0 && !onPacket(packet)) break;
          continue;
        }
      }
      // The body grows with what arrives, never ahead of it.
      std::size_t body = std::min(std::size_t{length_} - body_.size(), bytes.size());
      body_.insert(body_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(body));
      bytes = bytes.subspan(body);
      if (body_.size() == length_) {
        headerFilled_ = 0;
        if (!onPacket(std::span<const std::uint8_t>(body_))) break;
      }
    }
    return given - bytes.size();
  }

  bool refused() const { return refused_; }
  // Part of a frame has come and the rest has not.
  bool midFrame() const { return headerFilled_ > 0; }
  std::uint32_t refusedLength() const { return length_; }

 private:
  std::size_t maxPacketSize_;
  std::array<std::uint8_t, kHeaderSize> header_{};
  std::size_t headerFilled_ = 0;
  std::uint32_t length_ = 0;
  bool refused_ = false;
  std::vector<std::uint8_t> body_;
};

}  // namespace engine
