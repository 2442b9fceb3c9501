/*
 * Checks a world that is server and client at once, next to one remote client. SetUp connects the
 * remote client first, then the host's own, and steps two frames so that both are settled before a
 * test starts. The tests then compare the server's object, which the host client shares, with the
 * separate copy the remote client holds under the same net id.
 */
#include <gtest/gtest.h>

#include "tests/support/NetTestWorlds.h"

namespace engine::nettest {
namespace {

// The server world also runs a client of its own, and one remote client joins.
class HostTest : public testing::Test {
 protected:
  void SetUp() override {
    net.ConnectAll();
    ASSERT_TRUE(host().ConnectHost());
    host().Ready();
    net.Step(2);
  }
  NetworkClient& host() { return net.serverWorld.Get<NetworkClient>(); }

  NetTestWorlds net{1};
};

TEST_F(HostTest, TheHostsPlayerIsItsLocalPlayerAndSharesTheServersObject) {
  SceneObject& hero = net.serverWorld.Instantiate(net.unitTemplate());
  ASSERT_TRUE(net.server().AddPlayerForConnection(*net.server().localConnection(), hero));
  net.Step(2);
  auto& unit = *hero.GetComponent<TestUnit>();
  EXPECT_EQ(host().localPlayer(), &unit.netIdentity());
  EXPECT_TRUE(unit.isServer());
  EXPECT_TRUE(unit.isClient());
  EXPECT_TRUE(unit.hasAuthority());
  EXPECT_EQ(unit.clientStarts, 1);
  EXPECT_EQ(unit.localPlayerStarts, 1);
  ASSERT_NE(net.ClientCopy(0, unit.netId()), nullptr);
  EXPECT_FALSE(net.ClientCopy(0, unit.netId())->isLocalPlayer());
}

// The host's player is the server's object and the host client's copy at once:
// its components read all three sides from their flags, and lose the client's
// two when the host client stops while the server keeps the object.
TEST_F(HostTest, TheHostsPlayerReadsItsSidesFromItsFlagsUntilTheHostClientStops) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  SceneObject& hero = net.serverWorld.Instantiate(net.unitTemplate());
  auto& player = *hero.GetComponent<TestUnit>();
  EXPECT_FALSE(player.spawnFlags().server) << "not spawned yet";
  ASSERT_TRUE(net.server().AddPlayerForConnection(*net.server().localConnection(), hero));
  net.Step(2);
  using Flags = NetworkBehaviour::SpawnFlags;
  EXPECT_EQ(player.spawnFlags(), (Flags{.client = true, .observed = true, .server = true, .localPlayer = true}));
  // Spawned without an owner, so it differs from the player only in localPlayer.
  EXPECT_EQ(unit.spawnFlags(), (Flags{.client = true, .observed = true, .server = true}));
  EXPECT_FALSE(net.ClientComponent<TestUnit>(0, player.netId())->spawnFlags().localPlayer);

  host().Disconnect();
  // No frame is stepped after Disconnect, so the client flags have to fall within the call itself.
  EXPECT_FALSE(player.spawnFlags().client);
  EXPECT_FALSE(player.spawnFlags().localPlayer);
  EXPECT_EQ(unit.spawnFlags(), (Flags{.observed = true, .server = true})) << "the remote client still sees it";
}

TEST_F(HostTest, HooksRunWhenTheServerWritesAndCallsRunOnTheHostToo) {
  TestUnit& unit = net.SpawnUnit(net.server().localConnection());
  net.Step(2);
  unit.health = 60;
  // The hook has already run when the assignment returns: the host needs no frame to see its own
  // write.
  EXPECT_EQ(unit.healthChanges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{100, 60}}));
  TestUnit::rpcFlash.Send(unit, std::string("both"));
  TestUnit::cmdDamage.Send(unit, 10);
  net.Step(2);
  // A single entry shows that the host runs the call once, although it is both the sender and a
  // receiver.
  EXPECT_EQ(unit.flashes, std::vector<std::string>{"both"});
  // 60 from the direct write, less the 10 of the command.
  EXPECT_EQ(unit.health.get(), 50);
  TestUnit* remote = net.ClientComponent<TestUnit>(0, unit.netId());
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(remote->health.get(), 50);
  EXPECT_EQ(remote->flashes, std::vector<std::string>{"both"});
}

TEST_F(HostTest, DestroyingOnTheHostStopsItsClientSide) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step(2);
  // Taken before Destroy, because the lookup of the remote copy needs it after the object has
  // gone.
  const std::uint32_t netId = unit.netId();
  EXPECT_EQ(unit.clientStarts, 1);
  net.server().Destroy(unit.sceneObject());
  // Read before the next step: the client side stops inside Destroy, while the component can still
  // be read. The remote copy goes only with the frames that follow.
  EXPECT_EQ(unit.clientStops, 1);
  net.Step(2);
  EXPECT_EQ(net.ClientCopy(0, netId), nullptr);
}

}  // namespace
}  // namespace engine::nettest
