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

}  // namespace
}  // namespace engine::nettest
