#include "net/NetworkTime.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkClient.h"
#include "net/NetworkServer.h"

namespace engine {
namespace {

TEST(NetworkTime, AClientEstimatesTheServersTimeFromPings) {
  ManualClock clock;
  LoopbackTransport serverTransport;
  LoopbackTransport clientTransport;
  World server("server", clock);
  clock.Advance(100);  // the server has been running for 100 s when the client starts
  World client("client", clock);
  server.Get<NetworkServer>().Listen(serverTransport, "127.0.0.1", 9100);
  client.Get<NetworkClient>().Connect(clientTransport, "127.0.0.1", 9100);
  for (int i = 0; i < 30; ++i) {
    clock.Advance(0.1);
    server.Step();
    client.Step();
  }
  const NetworkTime& serverTime = server.Get<NetworkTime>();
  const NetworkTime& clientTime = client.Get<NetworkTime>();
  EXPECT_DOUBLE_EQ(serverTime.time(), server.time().unscaledTime);
  EXPECT_NEAR(clientTime.localTime(), 3.0, 1e-9);
  // The pong waits a frame on the server: half of that frame is the estimate's error.
  EXPECT_NEAR(clientTime.time(), serverTime.time(), 0.06);
  EXPECT_NEAR(clientTime.rtt(), 0.1, 1e-9);
}

TEST(NetworkTime, IgnoresPongsThatCannotBeTrue) {
  ManualClock clock;
  World world("client", clock);
  clock.Advance(5);
  world.Step();
  NetworkTime& time = world.Get<NetworkTime>();
  time.AddPong(9.0, 50.0);  // sent after now
  time.AddPong(4.0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(time.offset(), 0);
  time.AddPong(4.0, 20.5);  // 1 s round trip: the server was at 21 now
  EXPECT_DOUBLE_EQ(time.time(), 21.0);
}

}  // namespace
}  // namespace engine
