/*
 * Runs a TlsTransport server against peers that break the protocol and checks that it refuses them
 * with the expected warning. The first test takes one misbehaviour at a time: a RawPeer plays it
 * out while both sides are polled, and the Recorder and the LogCapture show what the server
 * reported. The second brings many bad peers at once and bounds how much they make the server log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Log.h"
#include "net/tls/FrameCodec.h"
#include "net/tls/TlsTransport.h"
#include "tests/platform/net/tls/TlsTestSupport.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using tls_test::Bytes;
using tls_test::PollUntil;
using tls_test::Protocol;
using tls_test::RawPeer;
using tls_test::Recorder;
using tls_test::Then;

// The length goes out low byte first, so 100 becomes 64 00 00 00 in hex and 65537 becomes 01 00 01
// 00. bodyBytes is independent of length, which lets a case announce 100 bytes and deliver only
// 50.
Bytes Prefix(std::uint32_t length, std::size_t bodyBytes = 0) {
  Bytes bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  bytes.resize(bytes.size() + bodyBytes, 0x5a);
  return bytes;
}

TEST(TlsHostilePeerTest, BadStreamsAreRefusedAndDropped) {
  tls_test::TempFolder folder;
  TlsSettings settings = tls_test::TestSettings(folder.path());
  settings.handshakeTimeout = 300ms;
  settings.idleTimeout = 300ms;
  settings.heartbeatInterval = 100ms;
  // The trickling peer writes every 50 ms, inside the 300 ms idle time-out, so this limit is what
  // ends it; at that pace the 90 bytes it still owes would take 4.5 s.
  settings.frameTimeout = 600ms;
  const std::string plainText = "GET / HTTP/1.1\r\n\r\n";
  struct Case {
    const char* name;
    Protocol protocol;
    Bytes bytes;
    Then then;
    const char* refusal;
  } cases[] = {
      {"silent TCP", Protocol::Tcp, {}, Then::Read, "no TLS handshake within"},
      {"plain text", Protocol::Tcp, Bytes(plainText.begin(), plainText.end()), Then::Read, "TLS handshake failed"},
      {"TLS 1.2", Protocol::Tls12, {}, Then::Read, "TLS handshake failed: unsupported protocol"},
      {"a length one over the limit", Protocol::Tls13, Prefix(static_cast<std::uint32_t>(settings.maxPacketSize + 1)),
       Then::Read, "a packet length of 65537 bytes is over the limit of 65536"},
      {"the largest length", Protocol::Tls13, Prefix(0xffffffff), Then::Read,
       "a packet length of 4294967295 bytes is over the limit"},
      {"a truncated packet", Protocol::Tls13, Prefix(100, 50), Then::Close, "connection lost"},
      {"silent after the handshake", Protocol::Tls13, {}, Then::Read, "nothing received for"},
      // Each byte comes well within the idle time-out; the packet never ends.
      {"a packet trickling in", Protocol::Tls13, Prefix(100, 10), Then::Trickle, "did not come whole within 0.6 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlsTransport server(settings);
    Recorder serverLog(server);
    ASSERT_TRUE(server.ServerStart());
    LogCapture log;
    RawPeer peer(server.ServerPort(), c.protocol, c.bytes, c.then);
    // Only the TLS 1.3 cases finish the handshake, so only they are announced as connected and
    // later give one error and one disconnect. The others must raise no event, just the warning.
    std::size_t announced = c.protocol == Protocol::Tls13 ? 1 : 0;
    ASSERT_TRUE(PollUntil(
        [&] {
          return peer.ended() && serverLog.disconnected.size() == announced &&
                 log.Contains(LogLevel::Warning, c.refusal);
        },
        server, peer));
    EXPECT_EQ(serverLog.connected.size(), announced);
    EXPECT_EQ(serverLog.errors.size(), announced);
    EXPECT_TRUE(serverLog.received.empty());
  }
}

// Each bad peer is refused as ever; what they make the server say is throttled.
TEST(TlsHostilePeerTest, ACrowdOfBadPeersMakesAFewLinesASecond) {
  tls_test::TempFolder folder;
  TlsSettings settings = tls_test::TestSettings(folder.path());
  settings.maxConnectionsPerAddress = settings.maxConnections;
  TlsTransport server(settings);
  ASSERT_TRUE(server.ServerStart());
  const std::string plainText = "GET / HTTP/1.1\r\n\r\n";
  LogCapture log;
  struct Crowd {
    void Poll() {
      for (auto& peer : peers) peer->Poll();
    }
    bool ended() const {
      return std::all_of(peers.begin(), peers.end(), [](const auto& peer) { return peer->ended(); });
    }
    // Held by pointer because a RawPeer's handlers capture its address, which must not change when
    // the vector grows.
    std::vector<std::unique_ptr<RawPeer>> peers;
  } crowd;
  for (int i = 0; i < 40; ++i)
    crowd.peers.push_back(std::make_unique<RawPeer>(server.ServerPort(), Protocol::Tcp,
                                                    Bytes(plainText.begin(), plainText.end()), Then::Read));
  ASSERT_TRUE(PollUntil([&] { return crowd.ended(); }, server, crowd));
  EXPECT_LE(log.Count(LogLevel::Warning), 12u);
  EXPECT_GE(log.Count(LogLevel::Warning, "TLS handshake failed"), 1u);
}

}  // namespace
}  // namespace engine
