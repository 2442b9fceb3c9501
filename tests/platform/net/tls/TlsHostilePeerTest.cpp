#include <gtest/gtest.h>

#include <array>
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <string>

#include "engine/runtime/Log.h"
#include "net/tls/FrameCodec.h"
#include "net/tls/TlsTransport.h"
#include "tests/platform/net/tls/TlsTestSupport.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using tls_test::Bytes;
using tls_test::PollUntil;
using tls_test::Recorder;

enum class Protocol { Tcp, Tls12, Tls13 };

enum class Then { Read, Close, Trickle };

// A peer that speaks TCP, and TLS if asked, but not the framing: it writes its
// bytes, then reads until the server ends the connection, closes it itself, or
// goes on writing one byte every 50 ms while it reads.
class RawPeer {
 public:
  RawPeer(std::uint16_t port, Protocol protocol, Bytes bytes, Then then)
      : tlsContext_(asio::ssl::context::tls_client),
        stream_(context_, tlsContext_),
        timer_(context_),
        tls_(protocol != Protocol::Tcp),
        bytes_(std::move(bytes)),
        then_(then) {
    if (protocol == Protocol::Tls12) SSL_set_max_proto_version(stream_.native_handle(), TLS1_2_VERSION);
    stream_.set_verify_mode(asio::ssl::verify_none);
    stream_.next_layer().async_connect(
        {asio::ip::make_address("127.0.0.1"), port}, [this](const std::error_code& error) {
          if (error) {
            ended_ = true;
          } else if (!tls_) {
            Exchange(stream_.next_layer());
          } else {
            stream_.async_handshake(asio::ssl::stream_base::client, [this](const std::error_code& failure) {
              if (failure) {
                ended_ = true;
              } else {
                Exchange(stream_);
              }
            });
          }
        });
  }
  void Poll() { context_.poll(); }
  bool ended() const { return ended_; }

 private:
  template <typename Stream>
  void Exchange(Stream& stream) {
    asio::async_write(stream, asio::buffer(bytes_), [this, &stream](const std::error_code& error, std::size_t) {
      if (error || then_ == Then::Close) {
        stream_.lowest_layer().close();
        ended_ = true;
        return;
      }
      ReadUntilEnd(stream);
      if (then_ == Then::Trickle) Trickle(stream);
    });
  }
  template <typename Stream>
  void Trickle(Stream& stream) {
    timer_.expires_after(50ms);
    timer_.async_wait([this, &stream](const std::error_code& error) {
      if (error || ended_) return;
      asio::async_write(stream, asio::buffer(trickled_), [this, &stream](const std::error_code& failure, std::size_t) {
        if (!failure) Trickle(stream);
      });
    });
  }
  template <typename Stream>
  void ReadUntilEnd(Stream& stream) {
    stream.async_read_some(asio::buffer(buffer_), [this, &stream](const std::error_code& error, std::size_t) {
      if (error) {
        ended_ = true;
        timer_.cancel();
      } else {
        ReadUntilEnd(stream);
      }
    });
  }

  asio::io_context context_;
  asio::ssl::context tlsContext_;
  asio::ssl::stream<asio::ip::tcp::socket> stream_;
  asio::steady_timer timer_;
  bool tls_;
  Bytes bytes_;
  Then then_;
  std::array<std::uint8_t, 1> trickled_{0x5a};
  bool ended_ = false;
  std::array<std::uint8_t, 4096> buffer_{};
};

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

}  // namespace
}  // namespace engine
