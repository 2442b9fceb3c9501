#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/MessageBatch.h"
#include "net/NetworkAuthenticator.h"
#include "net/NetworkMessages.h"
#include "net/NetworkServer.h"
#include "net/tls/FrameCodec.h"
#include "net/tls/TlsTransport.h"
#include "tests/platform/net/tls/TlsTestSupport.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tls_test::Bytes;
using tls_test::PollFor;
using tls_test::PollUntil;

double Seconds(Clock::time_point time) { return std::chrono::duration<double>(time.time_since_epoch()).count(); }

template <NetworkMessage T>
Bytes Message(const T& message) {
  NetworkWriter writer;
  WriteMessage(writer, message);
  return {writer.bytes().begin(), writer.bytes().end()};
}

// A packet of the layer's: the sender's time, then the messages.
Bytes Batch(std::span<const Bytes> messages) {
  NetworkWriter batch;
  MessageBatch::Begin(batch);
  for (const Bytes& message : messages) MessageBatch::Append(batch, message);
  return {batch.bytes().begin(), batch.bytes().end()};
}

// The layer's server in a world of its own over TLS, stepped at 30 frames a second.
class ServerWorld {
 public:
  explicit ServerWorld(const TlsSettings& settings) : transport(settings) {}
  bool Listen() { return server.Listen(transport, "127.0.0.1", 0); }
  void Poll() {
    if (Clock::now() < nextFrame_) return;
    world.Step();
    nextFrame_ += 33ms;
  }
  std::uint16_t port() const { return transport.ServerPort(); }

  TlsTransport transport;  // outlives the world
  World world{"server"};
  NetworkServer& server = world.Get<NetworkServer>();

 private:
  Clock::time_point nextFrame_ = Clock::now();
};

// A client that behaves: a ping every 50 ms while asked, and the round trip of each pong.
class Pinger {
 public:
  Pinger(const TlsSettings& settings, std::uint16_t port) : transport_(settings) {
    transport_.clientEvents.data = [this](std::span<const std::uint8_t> packet, int) { Received(packet); };
    transport_.clientEvents.disconnected = [this] { ++disconnects; };
    transport_.ClientConnect("127.0.0.1", port);
  }
  void Poll() {
    transport_.Poll();
    Clock::time_point now = Clock::now();
    if (!pinging || !transport_.ClientConnected() || now < nextPing_) return;
    Bytes ping = Batch(std::vector<Bytes>{Message(NetworkPingMessage{Seconds(now)})});
    if (transport_.ClientSend(ping)) ++sent;
    nextPing_ = now + 50ms;
  }
  bool connected() const { return transport_.ClientConnected(); }
  double Percentile(double fraction) const {
    std::vector<double> sorted = roundTrips;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())))];
  }

  bool pinging = true;
  std::size_t sent = 0;
  std::vector<double> roundTrips;
  int disconnects = 0;

 private:
  void Received(std::span<const std::uint8_t> packet) {
    double timestamp = 0;
    MessageBatch::Read(packet, timestamp, [&](std::span<const std::uint8_t> message) {
      NetworkReader reader(message);
      if (reader.ReadUInt16() == MessageId<NetworkPongMessage>) {
        double clientTime = ReadMessageFields<NetworkPongMessage>(reader).clientTime;
        roundTrips.push_back(Seconds(Clock::now()) - clientTime);
      }
      return true;
    });
  }

  TlsTransport transport_;
  Clock::time_point nextPing_ = Clock::now();
};

std::size_t LogBytes(const LogCapture& log) {
  constexpr std::size_t kLinePrefix = 36;  // "[date time.ms] [level] " and the line's end
  std::size_t bytes = 0;
  for (const LogRecord& line : log.lines()) bytes += kLinePrefix + line.message.size();
  return bytes;
}

// One connection floods tiny messages as fast as the server takes them, refused
// ones or pings; another pings as a client does. The flood waits in its socket,
// the refused one is closed, and the pings come back in time.
TEST(TlsServerUnderAttackTest, AFloodOfTinyMessagesHoldsUpNoOneElse) {
  struct Case {
    const char* name;
    Bytes message;
    std::size_t refusalLimit;
    bool flooderClosed;
  } cases[] = {
      {"refused", Bytes{0x00}, 100, true},  // one byte: too short for a message id
      // Without the limit, only the budget and the throttled log stand in its way.
      {"refused, kept", Bytes{0x00}, SIZE_MAX, false},
      {"pings", Message(NetworkPingMessage{1.0}), 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tls_test::TempFolder folder;
    TlsSettings settings = tls_test::TestSettings(folder.path());
    ServerWorld server(settings);
    server.server.refusalLimit = c.refusalLimit;
    ASSERT_TRUE(server.Listen());
    Pinger pinger(settings, server.port());
    ASSERT_TRUE(PollUntil([&] { return pinger.connected() && server.server.connections().size() == 1; }, server,
                          pinger));

    // Packets of about 16 KB of messages each.
    std::vector<Bytes> messages(16 * 1024 / (c.message.size() + 1), c.message);
    Bytes flood;
    for (int i = 0; i < 4; ++i) FrameCodec::Append(flood, Batch(messages));
    LogCapture log;
    tls_test::RawPeer flooder(server.port(), tls_test::Protocol::Tls13, flood, tls_test::Then::Flood);
    PollFor(2000ms, server, pinger, flooder);
    pinger.pinging = false;
    ASSERT_TRUE(PollUntil([&] { return pinger.roundTrips.size() == pinger.sent; }, server, pinger, flooder));

    std::printf("[ figures  ] %s flood: %zu bytes taken in 2 s; %zu pings, round trip median %.1f ms, p99 %.1f ms; "
                "log %zu bytes\n",
                c.name, flooder.written(), pinger.sent, pinger.Percentile(0.5) * 1000, pinger.Percentile(0.99) * 1000,
                LogBytes(log));
    EXPECT_GE(pinger.sent, 30u);
    EXPECT_LT(pinger.Percentile(0.99), 0.25);
    EXPECT_EQ(pinger.disconnects, 0);
    EXPECT_EQ(flooder.ended(), c.flooderClosed);
    EXPECT_EQ(log.Count(LogLevel::Warning, "more than 100 refused messages within a second"), c.flooderClosed ? 1u : 0u);
    EXPECT_LT(LogBytes(log), 100u * 1024);
  }
}

struct LoginMessage {
  static constexpr std::string_view messageName = "TestLoginMessage";
};

struct FullMessage {
  static constexpr std::string_view messageName = "TestFullMessage";
  std::string text;
  NETWORK_FIELDS(text)
};

// Lets in a connection once it sends the login message.
class LoginAuthenticator final : public NetworkAuthenticator {
 public:
  void OnStartServer() override {
    world().Get<NetworkServer>().RegisterHandler<LoginMessage>(
        [this](NetworkConnection& from, const LoginMessage&) { ServerAccept(from); }, false);
  }
  void OnServerAuthenticate(NetworkConnection&) override {}
};

// A client of the bare transport, which sends what it is told.
struct RawClient {
  RawClient(const TlsSettings& settings, std::uint16_t port) : transport(settings), log(transport) {
    transport.ClientConnect("127.0.0.1", port);
  }
  void Poll() { transport.Poll(); }
  TlsTransport transport;
  tls_test::Recorder log;
};

// Heartbeats keep a connection open, but not one that never logs in.
TEST(TlsServerUnderAttackTest, AConnectionThatDoesNotLogInInTimeIsClosed) {
  tls_test::TempFolder folder;
  TlsSettings settings = tls_test::TestSettings(folder.path());
  settings.heartbeatInterval = 100ms;
  ServerWorld server(settings);
  server.server.loginTimeout = 0.5;
  server.server.authenticator(&server.world.CreateObject("login").AddComponent<LoginAuthenticator>());
  ASSERT_TRUE(server.Listen());
  RawClient idle(settings, server.port());
  RawClient loggedIn(settings, server.port());
  ASSERT_TRUE(PollUntil([&] { return idle.log.clientConnected == 1 && loggedIn.log.clientConnected == 1; }, server,
                        idle, loggedIn));
  ASSERT_TRUE(loggedIn.transport.ClientSend(Batch(std::vector<Bytes>{Message(LoginMessage{})})));
  LogCapture log;
  ASSERT_TRUE(PollUntil([&] { return idle.log.clientDisconnected == 1; }, server, idle, loggedIn));
  PollFor(500ms, server, idle, loggedIn);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not logged in within 0.5 s"));
  EXPECT_EQ(loggedIn.log.clientDisconnected, 0);
  EXPECT_EQ(server.server.connections().size(), 1u);
}

// Whichever cap turns a client away, it is told why before it is closed.
TEST(TlsServerUnderAttackTest, AClientTheServerHasNoRoomForIsToldWhy) {
  struct Case {
    const char* name;
    std::size_t serverCap, transportCap, addressCap;
  } cases[] = {{"the server's cap", 1, 16, 16}, {"the transport's cap", 16, 1, 16}, {"the cap per address", 16, 16, 1}};
  const Bytes told = Batch(std::vector<Bytes>{Message(FullMessage{"Server is full"})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tls_test::TempFolder folder;
    TlsSettings settings = tls_test::TestSettings(folder.path());
    settings.maxConnections = c.transportCap;
    settings.maxConnectionsPerAddress = c.addressCap;
    ServerWorld server(settings);
    server.server.maxConnections = c.serverCap;
    server.server.FullServerMessage(FullMessage{"Server is full"});
    ASSERT_TRUE(server.Listen());
    RawClient first(settings, server.port());
    ASSERT_TRUE(PollUntil([&] { return server.server.connections().size() == 1; }, server, first));
    RawClient second(settings, server.port());
    ASSERT_TRUE(PollUntil([&] { return second.log.clientDisconnected == 1; }, server, first, second));
    ASSERT_EQ(second.log.clientReceived.size(), 1u);
    // The same message, whatever time the server stamped on it.
    std::span<const std::uint8_t> received(second.log.clientReceived[0]);
    EXPECT_TRUE(std::equal(received.begin() + MessageBatch::kTimestampSize, received.end(),
                           told.begin() + MessageBatch::kTimestampSize, told.end()));
    EXPECT_TRUE(second.log.clientErrors.empty());
    EXPECT_EQ(first.log.clientDisconnected, 0);
    EXPECT_EQ(server.server.connections().size(), 1u);
  }
}

}  // namespace
}  // namespace engine
