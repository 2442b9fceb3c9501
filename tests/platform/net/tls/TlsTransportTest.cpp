/*
 * Checks a TlsTransport server and its clients over loopback connections: packets whole and in
 * order, clean ends, connection caps, send and receive limits, holding back, heartbeats and failed
 * connects. A test adjusts the fixture's settings first, then calls StartServer and Connect or
 * Connected, since a transport is given the settings when it is built. Packets are made by
 * Pattern, so what arrives can be compared byte for byte with what was sent. Which parties a test
 * polls matters: leaving one out is how a peer that stops reading is played.
 */
#include <gtest/gtest.h>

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
using tls_test::Pattern;
using tls_test::PollFor;
using tls_test::PollUntil;
using tls_test::Recorder;

// The size runs from 1 to 500 bytes: number 14 gives 1 + 518 % 500 = 19. It is never 0, so there
// is a first byte for the sender's mark, which exposes a packet delivered to the wrong connection.
Bytes Numbered(std::uint8_t sender, std::uint32_t number) {
  Bytes packet = Pattern(1 + number * 37 % 500, number);
  packet[0] = sender;
  return packet;
}

// A listening server and clients made on demand, all on one data folder.
class TlsTransportTest : public testing::Test {
 protected:
  // Some tests call this once per case. Assigning server destroys the previous transport while its
  // Recorder still exists, and only then is the Recorder replaced; the other order would leave the
  // old transport's callbacks pointing at a dead object.
  void StartServer() {
    server = std::make_unique<TlsTransport>(settings);
    serverLog = std::make_unique<Recorder>(*server);
    ASSERT_TRUE(server->ServerStart());
    ASSERT_NE(server->ServerPort(), 0);
  }
  struct Client {
    explicit Client(const TlsSettings& settings) : transport(settings), log(transport) {}
    void Poll() { transport.Poll(); }
    TlsTransport transport;
    Recorder log;
  };
  std::unique_ptr<Client> Connect() {
    auto client = std::make_unique<Client>(settings);
    client->transport.ClientConnect("127.0.0.1", server->ServerPort());
    return client;
  }
  // Connects a client and waits for both sides to see it.
  std::unique_ptr<Client> Connected() {
    // Counting from the current size lets a test connect several clients in turn, with their ids
    // listed in the same order.
    std::size_t before = serverLog->connected.size();
    auto client = Connect();
    EXPECT_TRUE(PollUntil([&] { return client->log.clientConnected == 1 && serverLog->connected.size() == before + 1; },
                          *server, *client));
    return client;
  }

  tls_test::TempFolder folder;
  TlsSettings settings = tls_test::TestSettings(folder.path());
  std::unique_ptr<TlsTransport> server;
  std::unique_ptr<Recorder> serverLog;
};

TEST_F(TlsTransportTest, TwoClientsAndTheServerExchangePacketsInOrder) {
  StartServer();
  // The braces evaluate left to right and each Connected waits for the server, so ids[0] belongs
  // to clients[0] and ids[1] to clients[1].
  std::unique_ptr<Client> clients[] = {Connected(), Connected()};
  ASSERT_EQ(serverLog->connected.size(), 2u);
  const int ids[] = {serverLog->connected[0], serverLog->connected[1]};
  EXPECT_GT(ids[0], 0);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(server->ServerAddress(ids[0]), "127.0.0.1");
  EXPECT_TRUE(clients[0]->transport.ClientConnected());

  constexpr std::uint32_t kCount = 100;
  std::vector<Bytes> expected[2];
  // No one is polled between these sends, so they may pile up. One sender's numbered packets come
  // to at most 100 * 500 = 50,000 bytes, and with the largest packet's 65,536 that stays well
  // under the send queue limit of 262,144.
  for (std::uint32_t n = 0; n < kCount; ++n) {
    for (std::uint8_t c = 0; c < 2; ++c) {
      ASSERT_TRUE(clients[c]->transport.ClientSend(Numbered(c, n)));
      ASSERT_TRUE(server->ServerSend(ids[c], Numbered(c + 10, n)));
      expected[c].push_back(Numbered(c, n));
    }
  }
  // The largest packet travels; one byte more is refused and the connection stays.
  Bytes largest = Pattern(settings.maxPacketSize, 99);
  ASSERT_TRUE(clients[1]->transport.ClientSend(largest));
  ASSERT_TRUE(server->ServerSend(ids[1], largest));
  expected[1].push_back(largest);
  EXPECT_FALSE(clients[1]->transport.ClientSend(Pattern(settings.maxPacketSize + 1, 1)));
  // An empty packet and an id no client was given are refused as well. The exact counts awaited
  // below show that a refused send delivers nothing.
  EXPECT_FALSE(server->ServerSend(ids[1], Bytes{}));
  EXPECT_FALSE(server->ServerSend(ids[1] + 100, Bytes{1}));

  ASSERT_TRUE(PollUntil(
      [&] {
        return serverLog->received[ids[0]].size() == kCount && serverLog->received[ids[1]].size() == kCount + 1 &&
               clients[0]->log.clientReceived.size() == kCount && clients[1]->log.clientReceived.size() == kCount + 1;
      },
      *server, *clients[0], *clients[1]));
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(serverLog->received[ids[c]], expected[c]);
    std::vector<Bytes> replies;
    for (std::uint32_t n = 0; n < kCount; ++n) replies.push_back(Numbered(static_cast<std::uint8_t>(c + 10), n));
    if (c == 1) replies.push_back(largest);
    EXPECT_EQ(clients[c]->log.clientReceived, replies);
  }
  EXPECT_TRUE(clients[1]->transport.ClientConnected());
  EXPECT_TRUE(serverLog->disconnected.empty());
  EXPECT_TRUE(serverLog->errors.empty());
}

enum class Ender { Client, ServerDisconnect, ServerStop };

// The side that ends sends last words first: they arrive before the disconnect.
TEST_F(TlsTransportTest, EitherSideEndsCleanlyAndBothHearItOnce) {
  for (Ender ender : {Ender::Client, Ender::ServerDisconnect, Ender::ServerStop}) {
    SCOPED_TRACE(static_cast<int>(ender));
    StartServer();
    std::unique_ptr<Client> client = Connected();
    int id = serverLog->connected.at(0);
    Bytes lastWords = Pattern(20000, 5);
    if (ender == Ender::Client) {
      ASSERT_TRUE(client->transport.ClientSend(lastWords));
      client->transport.ClientDisconnect();
      // The client counts as disconnected at once, although the server has yet to be polled and to
      // report the last words.
      EXPECT_FALSE(client->transport.ClientConnected());
    } else {
      ASSERT_TRUE(server->ServerSend(id, lastWords));
      if (ender == Ender::ServerStop) {
        server->ServerStop();
      } else {
        server->ServerDisconnect(id);
      }
      EXPECT_FALSE(server->ServerSend(id, Bytes{1}));
    }
    ASSERT_TRUE(PollUntil([&] { return client->log.clientDisconnected == 1 && serverLog->disconnected.size() == 1; },
                          *server, *client));
    // Polling on after the first disconnect gives a second, unwanted one the chance to show up.
    PollFor(100ms, *server, *client);
    EXPECT_EQ(client->log.clientDisconnected, 1);
    EXPECT_EQ(serverLog->disconnected, std::vector<int>{id});
    EXPECT_EQ(ender == Ender::Client ? serverLog->received[id] : client->log.clientReceived,
              std::vector<Bytes>{lastWords});
    EXPECT_TRUE(serverLog->errors.empty());
    EXPECT_TRUE(client->log.clientErrors.empty());
    EXPECT_FALSE(client->transport.ClientConnected());
    EXPECT_EQ(server->ServerActive(), ender != Ender::ServerStop);
  }
}

// In each case one cap is 1 and the other 10, so the refusal text proves which one acted. The
// refused client hears a disconnect without ever having been connected, and the server raises no
// connected event for it.
TEST_F(TlsTransportTest, ConnectionsOverACapAreRefusedUntilOneEnds) {
  struct Case {
    std::size_t total, perAddress;
    const char* refusal;
  } cases[] = {
      {10, 1, "the limit of 1 connections from 127.0.0.1 is reached"},
      {1, 10, "the limit of 1 connections is reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    settings.maxConnections = c.total;
    settings.maxConnectionsPerAddress = c.perAddress;
    StartServer();
    LogCapture log;
    std::unique_ptr<Client> first = Connected();
    std::unique_ptr<Client> second = Connect();
    ASSERT_TRUE(PollUntil([&] { return second->log.clientDisconnected == 1; }, *server, *first, *second));
    EXPECT_EQ(second->log.clientConnected, 0);
    EXPECT_EQ(serverLog->connected.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.refusal));
    EXPECT_TRUE(first->transport.ClientConnected());

    // Once the server has reported the first client's end, its place must be free for a third
    // under the same cap.
    first->transport.ClientDisconnect();
    ASSERT_TRUE(PollUntil([&] { return serverLog->disconnected.size() == 1; }, *server, *first));
    std::unique_ptr<Client> third = Connected();
    EXPECT_TRUE(third->transport.ClientConnected());
  }
}

TEST_F(TlsTransportTest, APeerThatStopsReadingIsDroppedAtTheSendQueueLimit) {
  settings.sendQueueLimit = 128 * 1024;
  StartServer();
  std::unique_ptr<Client> client = Connected();
  int id = serverLog->connected.at(0);
  LogCapture log;
  // The client polls no more, so nothing it is sent is read: the kernel's buffers
  // fill, then the queue.
  Bytes packet = Pattern(16 * 1024, 1);
  // The condition itself sends one packet per round, so the wait ends at the first refused send.
  // The client must stay out of the parties, since polling it would drain the queue.
  bool refused = PollUntil([&] { return !server->ServerSend(id, packet); }, *server);
  ASSERT_TRUE(refused);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "wait to be sent"));
  ASSERT_TRUE(PollUntil([&] { return serverLog->disconnected.size() == 1; }, *server));
  EXPECT_EQ(serverLog->errors.size(), 1u);
  ASSERT_TRUE(PollUntil([&] { return client->log.clientDisconnected == 1; }, *server, *client));
  EXPECT_FALSE(client->transport.ClientConnected());
}

// A connection that sends much hands over its budget per Poll; the rest comes in
// later Polls, in order, and nothing is lost.
TEST_F(TlsTransportTest, AConnectionHandsOverNoMoreThanItsBudgetPerPoll) {
  struct Case {
    const char* name;
    std::size_t packets, bytes;
  } cases[] = {{"packets", 4, 64 * 1024}, {"bytes", 1000, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case makes one budget tight and leaves the other out of reach: 4 packets of 300 bytes
    // come nowhere near 64 KB, and 1000 bytes hold far fewer than 1000 packets.
    settings.receivePacketsPerPoll = c.packets;
    settings.receiveBytesPerPoll = c.bytes;
    StartServer();
    std::unique_ptr<Client> client = Connected();
    int id = serverLog->connected.at(0);
    std::vector<Bytes> sent;
    for (std::uint32_t n = 0; n < 60; ++n) {
      sent.push_back(Pattern(300, n));
      ASSERT_TRUE(client->transport.ClientSend(sent.back()));
    }
    // Taking the reference creates the empty entry before a packet arrives. It stays valid because
    // a std::map does not move its elements, but it belongs to this case's Recorder and must be
    // taken anew after StartServer.
    std::vector<Bytes>& received = serverLog->received[id];
    std::size_t mostPackets = 0, mostBytes = 0;
    ASSERT_TRUE(PollUntil(
        [&] {
          std::size_t before = received.size();
          // The server is polled here and not passed as a party, so that each round measures
          // exactly one Poll; packets from any other Poll would escape the count. At 4 packets a
          // Poll, the 60 need at least 15.
          server->Poll();
          std::size_t bytes = 0;
          for (std::size_t i = before; i < received.size(); ++i) bytes += received[i].size() + FrameCodec::kHeaderSize;
          mostPackets = std::max(mostPackets, received.size() - before);
          mostBytes = std::max(mostBytes, bytes);
          return received.size() == sent.size();
        },
        *client));
    EXPECT_EQ(received, sent);
    EXPECT_LE(mostPackets, c.packets);
    // A packet begun within one Poll's bytes may end within the next one's.
    EXPECT_LE(mostBytes, c.bytes + sent[0].size() + FrameCodec::kHeaderSize);
    server.reset();
  }
}

// A spent time budget defers the transport's work to later Polls and never stops it.
TEST_F(TlsTransportTest, ACrowdConnectingAtOnceIsServedHoweverSmallTheTimeBudget) {
  settings.pollTimeBudget = 0us;
  StartServer();
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 12; ++i) clients.push_back(Connect());
  for (auto& client : clients) {
    ASSERT_TRUE(PollUntil([&] { return client->log.clientConnected == 1; }, *server, *client));
    ASSERT_TRUE(client->transport.ClientSend(Pattern(200, 7)));
  }
  // The clients sit in a vector and cannot be listed as parties, so the condition polls them and
  // the server itself. Each client sent one packet, so 12 in total are awaited.
  ASSERT_TRUE(PollUntil([&] {
    server->Poll();
    for (auto& client : clients) client->Poll();
    std::size_t got = 0;
    for (const auto& [id, packets] : serverLog->received) got += packets.size();
    return got == clients.size();
  }));
  EXPECT_EQ(serverLog->connected.size(), clients.size());
  EXPECT_TRUE(serverLog->disconnected.empty());
}

TEST_F(TlsTransportTest, WhatAHeldBackConnectionSendsWaitsUntilItIsLetGo) {
  StartServer();
  std::unique_ptr<Client> client = Connected();
  int id = serverLog->connected.at(0);
  server->ServerHoldBack(id, true);
  std::vector<Bytes> sent;
  // Ten packets of 5000 bytes make 50,000, which fits the client's send queue of 262,144, so
  // ClientSend accepts them even though the server hands none over.
  for (std::uint32_t n = 0; n < 10; ++n) {
    sent.push_back(Pattern(5000, n));
    ASSERT_TRUE(client->transport.ClientSend(sent.back()));
  }
  PollFor(300ms, *server, *client);
  EXPECT_TRUE(serverLog->received[id].empty());
  // It is still served the other way.
  ASSERT_TRUE(server->ServerSend(id, Pattern(10, 1)));
  ASSERT_TRUE(PollUntil([&] { return client->log.clientReceived.size() == 1; }, *server, *client));
  server->ServerHoldBack(id, false);
  ASSERT_TRUE(PollUntil([&] { return serverLog->received[id].size() == sent.size(); }, *server, *client));
  EXPECT_EQ(serverLog->received[id], sent);
  EXPECT_TRUE(serverLog->disconnected.empty());
}

TEST_F(TlsTransportTest, HeartbeatsKeepAnIdleConnectionOpen) {
  // An idle time-out well above the heartbeat, so a busy machine's pauses cannot drop it.
  settings.idleTimeout = 1000ms;
  settings.heartbeatInterval = 50ms;
  StartServer();
  std::unique_ptr<Client> client = Connected();
  // This lasts three idle time-outs, so the connection survives only if heartbeats count as
  // something received; at 50 ms apart, about 20 fall within each time-out.
  PollFor(3000ms, *server, *client);
  EXPECT_TRUE(client->transport.ClientConnected());
  EXPECT_TRUE(serverLog->disconnected.empty());
  EXPECT_TRUE(client->log.clientReceived.empty());
  // Heartbeats must not surface as packets. The whole map can be checked because nothing here has
  // looked up an id, which would have added an empty entry.
  EXPECT_TRUE(serverLog->received.empty());
}

TEST_F(TlsTransportTest, AClientThatCannotConnectIsToldOnce) {
  std::uint16_t port;
  {
    // The probe gets a port from the system and is destroyed at the end of the block, which leaves
    // a real port number with no server of this test behind it.
    TlsTransport probe(settings);
    ASSERT_TRUE(probe.ServerStart());
    port = probe.ServerPort();
  }
  LogCapture log;
  Client client(settings);
  client.transport.ClientConnect("127.0.0.1", port);
  client.transport.ClientConnect("127.0.0.1", port);  // ignored while the first attempt runs
  ASSERT_TRUE(PollUntil([&] { return client.log.clientDisconnected == 1; }, client));
  // Leaves time for a second report, such as one from the repeated ClientConnect, which the exact
  // counts below would catch.
  PollFor(100ms, client);
  EXPECT_EQ(client.log.clientDisconnected, 1);
  EXPECT_EQ(client.log.clientConnected, 0);
  EXPECT_EQ(client.log.clientErrors.size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot connect"));
}

}  // namespace
}  // namespace engine
