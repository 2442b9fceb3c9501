/*
 * Drives LoopbackTransport objects against each other within one process. A server claims an
 * address and port, a client finds it by them, and what either side does waits as an event until
 * the receiver polls. Recorder turns the callbacks into strings, so a test can compare both what
 * arrived and in which order. Each test has its own port.
 */
#include "net/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Records what a transport's events say.
struct Recorder {
  // The callbacks capture this and write into this very object, so a copy of the recorder would
  // collect nothing.
  explicit Recorder(LoopbackTransport& transport) {
    transport.serverEvents.connected = [this](int id) { events.push_back("server connected " + std::to_string(id)); };
    transport.serverEvents.data = [this](int id, std::span<const std::uint8_t> p, int) {
      events.push_back("server data " + std::to_string(id) + " " + std::to_string(p.size()));
    };
    transport.serverEvents.disconnected = [this](int id) {
      events.push_back("server disconnected " + std::to_string(id));
    };
    transport.clientEvents.connected = [this] { events.push_back("client connected"); };
    transport.clientEvents.data = [this](std::span<const std::uint8_t> p, int) {
      events.push_back("client data " + std::to_string(p.size()));
    };
    transport.clientEvents.disconnected = [this] { events.push_back("client disconnected"); };
  }
  // Empties the list as it returns it, so each check sees only the events since the last one.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
};

TEST(LoopbackTransport, DeliversEverythingOnTheReceiversPollOnly) {
  LoopbackTransport server(64);
  LoopbackTransport client(64);
  Recorder serverSide(server);
  Recorder clientSide(client);
  ASSERT_TRUE(server.ServerStart("127.0.0.1", 9001));
  client.ClientConnect("localhost", 9001);
  EXPECT_TRUE(serverSide.events.empty());
  server.Poll();
  EXPECT_EQ(serverSide.Take(), std::vector<std::string>{"server connected 1"});
  // The client has not polled yet and so has not heard that it is connected, but its send is
  // accepted already.
  EXPECT_TRUE(client.ClientSend(Bytes(10)));
  EXPECT_TRUE(server.ServerSend(1, Bytes(20)));
  EXPECT_FALSE(server.ServerSend(2, Bytes(20)));
  EXPECT_TRUE(clientSide.events.empty());
  client.Poll();
  EXPECT_EQ(clientSide.Take(), (std::vector<std::string>{"client connected", "client data 20"}));
  server.Poll();
  EXPECT_EQ(serverSide.Take(), std::vector<std::string>{"server data 1 10"});

  server.ServerDisconnect(1);
  // The send fails at once, while the disconnected event still waits for the client's poll.
  EXPECT_FALSE(client.ClientSend(Bytes(1)));
  client.Poll();
  server.Poll();
  EXPECT_EQ(clientSide.Take(), std::vector<std::string>{"client disconnected"});
  EXPECT_EQ(serverSide.Take(), std::vector<std::string>{"server disconnected 1"});
}

TEST(LoopbackTransport, RefusesPacketsAboveTheCap) {
  LoopbackTransport server(64);
  LoopbackTransport client(64);
  Recorder serverSide(server);
  ASSERT_TRUE(server.ServerStart("0.0.0.0", 9002));
  client.ClientConnect("127.0.0.1", 9002);
  client.Poll();
  LogCapture log;
  // The cap is inclusive: 64 bytes pass and 65 are refused, so the server sees a single data
  // event.
  EXPECT_TRUE(client.ClientSend(Bytes(64)));
  EXPECT_FALSE(client.ClientSend(Bytes(65)));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused to send a packet of 65 bytes"));
  server.Poll();
  EXPECT_EQ(serverSide.Take(), (std::vector<std::string>{"server connected 1", "server data 1 64"}));
}

TEST(LoopbackTransport, AConnectWithoutServerEndsDisconnectedAndAPortServesOneServer) {
  LoopbackTransport first;
  LoopbackTransport second;
  LoopbackTransport client;
  Recorder clientSide(client);
  ASSERT_TRUE(first.ServerStart("127.0.0.1", 9003));
  LogCapture log;
  EXPECT_FALSE(second.ServerStart("127.0.0.1", 9003));
  client.ClientConnect("10.0.0.1", 9003);  // another address
  client.Poll();
  // The failed connect is reported as a disconnect with no connected event before it, and only on
  // the poll.
  EXPECT_EQ(clientSide.Take(), std::vector<std::string>{"client disconnected"});
  first.ServerStop();
  EXPECT_TRUE(second.ServerStart("127.0.0.1", 9003));
}

TEST(LoopbackTransport, AGoneServerDisconnectsItsClients) {
  LoopbackTransport client;
  Recorder clientSide(client);
  {
    // The scope destroys the server without a ServerStop, so its destruction alone has to end the
    // connection.
    LoopbackTransport server;
    ASSERT_TRUE(server.ServerStart("127.0.0.1", 9004));
    client.ClientConnect("127.0.0.1", 9004);
    client.Poll();
  }
  EXPECT_FALSE(client.ClientSend(Bytes(1)));
  client.Poll();
  EXPECT_EQ(clientSide.Take(), (std::vector<std::string>{"client connected", "client disconnected"}));
  EXPECT_FALSE(client.ClientConnected());
}

}  // namespace
}  // namespace engine
