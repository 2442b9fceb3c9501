/*
 * Checks how FrameCodec cuts a byte stream into packets, where a frame is a four-byte length, low
 * byte first, and then that many bytes. Streams are built with Append and fed back in pieces of
 * several sizes. The cases cover cuts inside a frame, lengths over the limit, and a receiver that
 * pauses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "net/tls/FrameCodec.h"
#include "tests/platform/net/tls/TlsTestSupport.h"

namespace engine {
namespace {

using tls_test::Bytes;
using tls_test::Pattern;

constexpr std::size_t kMax = 1000;

// Stops at the first refusal, leaving sound false and the rest of the stream unfed. Until then
// each piece must be taken whole, since the callback never asks to stop.
std::vector<Bytes> FeedInPieces(const Bytes& stream, std::size_t piece, bool& sound) {
  FrameCodec codec(kMax);
  std::vector<Bytes> packets;
  sound = true;
  for (std::size_t at = 0; at < stream.size() && sound; at += piece) {
    std::span<const std::uint8_t> bytes(stream.data() + at, std::min(piece, stream.size() - at));
    std::size_t taken = codec.Feed(bytes, [&](std::span<const std::uint8_t> packet) {
      packets.emplace_back(packet.begin(), packet.end());
      return true;
    });
    sound = !codec.refused();
    EXPECT_TRUE(!sound || taken == bytes.size());
  }
  return packets;
}

TEST(FrameCodecTest, PacketsComeOutWholeHoweverTheStreamIsCut) {
  const std::vector<Bytes> sent = {Pattern(1, 1), Pattern(kMax, 2), Pattern(300, 3), Pattern(17, 4)};
  Bytes stream;
  for (const Bytes& packet : sent) {
    FrameCodec::Append(stream, packet);
    FrameCodec::Append(stream, {});  // keep-alives carry nothing
  }
  Bytes header;
  FrameCodec::Append(header, Pattern(300, 3));
  EXPECT_EQ(Bytes(header.begin(), header.begin() + 4), (Bytes{0x2c, 0x01, 0x00, 0x00}));
  // Pieces of 1 and 3 split the length itself, 4 is exactly its size, and 999 is one short of the
  // largest packet.
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{999}, stream.size()}) {
    bool sound = false;
    EXPECT_EQ(FeedInPieces(stream, piece, sound), sent) << "pieces of " << piece;
    EXPECT_TRUE(sound);
  }
}

TEST(FrameCodecTest, ALengthOverTheLimitIsRefusedAndEndsTheStream) {
  Bytes stream;
  FrameCodec::Append(stream, Pattern(10, 1));
  for (std::uint8_t b : {0xe9, 0x03, 0x00, 0x00}) stream.push_back(b);  // kMax + 1
  FrameCodec::Append(stream, Pattern(10, 2));
  for (std::size_t piece : {std::size_t{1}, stream.size()}) {
    bool sound = true;
    // The last frame is well formed but follows the refused length, so it must not come out.
    EXPECT_EQ(FeedInPieces(stream, piece, sound), std::vector<Bytes>{Pattern(10, 1)});
    EXPECT_FALSE(sound);
  }
  FrameCodec codec(kMax);
  Bytes largest = {0xff, 0xff, 0xff, 0xff};
  codec.Feed(largest, [](auto) { return true; });
  EXPECT_TRUE(codec.refused());
  EXPECT_EQ(codec.refusedLength(), 0xffffffffu);
}

// What it did not take is fed again later and comes out where it stopped.
TEST(FrameCodecTest, StopsHandingOutPacketsWhenAskedAndGoesOnFromThere) {
  Bytes stream;
  for (std::uint32_t i = 0; i < 3; ++i) FrameCodec::Append(stream, Pattern(5, i));
  stream.resize(stream.size() - 2);  // the third is not all there yet
  FrameCodec codec(kMax);
  std::vector<Bytes> handed;
  auto take = [&](std::span<const std::uint8_t> packet) {
    handed.emplace_back(packet.begin(), packet.end());
    // False only after the first packet, so Feed stops there with 4 + 5 = 9 bytes taken.
    return handed.size() != 1;
  };
  std::size_t taken = codec.Feed(stream, take);
  EXPECT_EQ(taken, 9u);
  EXPECT_FALSE(codec.midFrame());
  // 16 of the 25 bytes are left: the second frame takes 9, and the other 7 are the third's length
  // and 3 of its 5 bytes.
  EXPECT_EQ(codec.Feed(std::span(stream).subspan(taken), take), stream.size() - taken);
  EXPECT_TRUE(codec.midFrame());
  EXPECT_EQ(handed, (std::vector<Bytes>{Pattern(5, 0), Pattern(5, 1)}));
}

}  // namespace
}  // namespace engine
