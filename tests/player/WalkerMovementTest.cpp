/*
 * Checks how a walker's movement travels from the server to two clients. The fixture adds one
 * mover to the server world; tests change its agent through OnServer, step all worlds together and
 * compare the server's position with each client's copy. One test instead reads the serialized
 * state byte by byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "net/NetworkWriter.h"
#include "net/SpawnedObjects.h"
#include "tests/player/MovementWorld.h"

namespace kv::test {
namespace {

using engine::Vector2;

class WalkerMovementTest : public ::testing::Test {
 protected:
  // The steps let the mover reach the clients, since Seen dereferences their copies without a
  // check.
  WalkerMovementTest() : mover(worlds.AddMover({5, 5})) { worlds.Step(2); }
  NetworkNavMeshAgent2D& Seen(int i) {
    return *worlds.clientWorld(i).Find<engine::SpawnedObjects>()->Find(mover.netId())->GetComponent<NetworkNavMeshAgent2D>();
  }
  NavMeshAgent2D& Agent(NetworkNavMeshAgent2D& movement) { return *movement.agent.get(); }
  // Makes the server world the current one while the change runs.
  void OnServer(const std::function<void()>& change) {
    engine::World::Scope scope(worlds.serverWorld);
    change();
  }

  MovementWorlds worlds;
  NetworkNavMeshAgent2D& mover;
};

// Packs floats in the machine's byte order and puts one flag byte after the float numbered
// boolAfter, counting from 1. Five floats with boolAfter 3 give 12 + 1 + 8 = 21 bytes. The default
// of -1 matches no count, so no flag is written.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values, int boolAfter = -1, bool flag = false) {
  std::vector<std::uint8_t> bytes;
  int i = 0;
  for (float v : values) {
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
    if (++i == boolAfter) bytes.push_back(flag ? 1 : 0);
  }
  return bytes;
}

TEST_F(WalkerMovementTest, TheStateIsPositionSpeedPathThenDestinationOrVelocity) {
  std::vector<std::uint8_t> written;
  const auto write = [&] {
    engine::NetworkWriter writer;
    EXPECT_TRUE(mover.OnSerialize(writer, false));
    written.assign(writer.bytes().begin(), writer.bytes().end());
  };
  OnServer([&] {
    Agent(mover).velocity({1, -2});
    write();
  });
  // Position x, y, speed, no path, velocity x, y.
  EXPECT_EQ(written, Floats({5, 5, 3.5f, 1, -2}, 3, false));
  OnServer([&] {
    Agent(mover).stoppingDistance(0.5f);
    Agent(mover).SetDestination({9, 5});
    write();
  });
  // Position x, y, speed, a path, destination x, y, stopping distance.
  EXPECT_EQ(written, Floats({5, 5, 3.5f, 9, 5, 0.5f}, 3, true));
}

TEST_F(WalkerMovementTest, ClientsWalkThePathAndStopWhereItEnds) {
  OnServer([&] { Agent(mover).SetDestination({9, 5}); });
  worlds.Step(25);
  const Vector2 end = MovementWorlds::At(mover);
  EXPECT_NEAR(Vector2::Distance(end, {9, 5}), 0, 0.25f);
  for (int i : {0, 1}) {
    // Clients are held to the server's end point more tightly (0.05) than the server is to the
    // destination (0.25).
    EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(Seen(i)), end), 0, 0.05f);
    EXPECT_FALSE(Agent(Seen(i)).hasPath());
    EXPECT_EQ(Seen(i).requiredVelocity, Vector2::zero());
  }
}

TEST_F(WalkerMovementTest, AJumpWithoutAPathReachesEveryClient) {
  OnServer([&] { Agent(mover).Warp({10, 5}); });
  worlds.Step(1);
  for (int i : {0, 1}) EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(Seen(i)), {10, 5}), 0, 0.01f);
}

TEST_F(WalkerMovementTest, ClientsKeepTheServersVelocity) {
  // A walker driven by velocity is given it every frame, as its state machine would.
  for (int f = 0; f < 10; ++f) {
    OnServer([&] { Agent(mover).velocity({2, 0}); });
    worlds.Step();
  }
  // The walker is stopped and two more steps run, so the clients can catch up before positions are
  // compared.
  OnServer([&] { Agent(mover).velocity({0, 0}); });
  worlds.Step(2);
  const float server = MovementWorlds::At(mover).x;
  EXPECT_GT(server, 6.5f);
  for (int i : {0, 1}) EXPECT_NEAR(MovementWorlds::At(Seen(i)).x, server, 0.25f);
}

}  // namespace
}  // namespace kv::test
