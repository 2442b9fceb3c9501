#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Log.h"
#include "net/NetworkMessages.h"
#include "tests/support/NetTestWorlds.h"

namespace engine::nettest {
namespace {

class NetworkServerLimitsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(net.ConnectAll()); }
  NetTestWorlds net{1};
};

// What is over a frame's budget waits for the next frames, in the order it came.
TEST_F(NetworkServerLimitsTest, AConnectionsMessagesAreHandledUpToTheBudgetPerFrame) {
  net.server().messageBudget = 3;
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  net.Step();
  TestUnit& copy = *net.ClientComponent<TestUnit>(0, unit.netId());
  std::vector<std::string> sent;
  for (int i = 0; i < 10; ++i) {
    sent.push_back("poke " + std::to_string(i));
    TestUnit::cmdPoke.Send(copy, sent.back());
  }
  net.Step();  // the client's batch leaves as its frame ends
  std::vector<std::size_t> handled;
  for (int frame = 0; frame < 4; ++frame) {
    net.Step();
    handled.push_back(unit.pokes.size());
  }
  EXPECT_EQ(handled, (std::vector<std::size_t>{3, 6, 9, 10}));
  EXPECT_EQ(unit.pokes, sent);
}

// Refusals now and then are a client's right; a stream of them is shed.
TEST_F(NetworkServerLimitsTest, AConnectionPastTheRefusalLimitWithinASecondIsClosed) {
  net.server().refusalLimit = 5;
  LogCapture log;
  auto refusedMessages = [&](int count) {
    for (int i = 0; i < count; ++i) net.client(0).Send(NetworkPongMessage{});  // the server takes no pongs
    net.Step(2);
  };
  refusedMessages(5);
  net.Step(10);  // a second later, the count starts again
  refusedMessages(5);
  EXPECT_TRUE(net.client(0).isConnected());
  net.Step(10);
  refusedMessages(6);
  net.Step(2);
  EXPECT_FALSE(net.client(0).active());
  EXPECT_TRUE(net.server().connections().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "more than 5 refused messages within a second"), 1u);
  // The first of the 16 refusals in full, the rest counted on a line now and then.
  EXPECT_LT(log.Count(LogLevel::Warning, "no handler"), 16u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "more held back"));
}

// A crowd asking for the world's state at once comes in over a few frames, in
// the order it asked; what each sent behind its request waits with it.
TEST(NetworkServerAdmissionTest, ReadyClientsOverTheFramesAdmissionsWaitInLineWithWhatFollows) {
  NetTestWorlds net{3};
  ASSERT_TRUE(net.ConnectAll());
  NetworkServer& server = net.server();
  std::vector<std::string> handled;
  int frame = 0;
  server.hooks.ready = [&](NetworkConnection& connection) {
    handled.push_back(std::to_string(frame) + ": ready " + std::to_string(connection.connectionId()));
    server.SetClientReady(connection);
  };
  server.hooks.addPlayer = [&](NetworkConnection& connection) {
    handled.push_back(std::to_string(frame) + ": player " + std::to_string(connection.connectionId()));
  };
  for (int i = 0; i < 3; ++i) server.SetClientNotReady(*net.serverConnection(i));
  net.Step();
  server.admissionTime = AdmissionQueue::Duration(0);  // one a frame
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(net.client(i).Ready());
    ASSERT_TRUE(net.client(i).AddPlayer());
  }
  for (frame = 1; frame <= 4; ++frame) net.Step();
  EXPECT_EQ(handled, (std::vector<std::string>{"2: ready 1", "2: player 1", "3: ready 2", "3: player 2", "4: ready 3",
                                               "4: player 3"}));
  EXPECT_EQ(server.admissionsWaiting(), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(net.serverConnection(i)->isReady()) << i;
}

}  // namespace
}  // namespace engine::nettest
