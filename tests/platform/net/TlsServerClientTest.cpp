/*
 * Runs the networking layer's server and clients over real TLS connections on the local machine.
 * The fixture builds the transports from shared settings and joins two clients before each test;
 * the tests then change objects on the server, or send packets from a client, and step the worlds
 * until the effect shows. They cover spawning and synchronisation, ownership, disconnects and
 * malformed packets. The last test stands apart from the fixture and has a client that trusts
 * another authority.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/NetTestWorlds.h"
#include "engine/runtime/Log.h"
#include "net/NetworkMessages.h"
#include "net/NetworkWriterPool.h"
#include "net/tls/Certificates.h"
#include "net/tls/TlsTransport.h"
#include "tests/platform/net/tls/TlsTestSupport.h"

namespace engine::nettest {
namespace {

// The layer's server and clients over TLS on 127.0.0.1: each client trusts the
// authority the server makes in the shared data folder, unless told otherwise.
TestTransports Tls(const TlsSettings& server, std::function<TlsSettings(int client)> client) {
  // The makers hold copies of the settings and of the function, because they are called after this
  // function has returned.
  TestTransports transports;
  transports.server = [server] { return std::make_unique<TlsTransport>(server); };
  transports.client = [client](int i) { return std::make_unique<TlsTransport>(client(i)); };
  // Port 0 lets the system pick a free port, so the clients must ask the listening transport which
  // one it got.
  transports.listenPort = 0;
  transports.dialPort = [](Transport& listening) { return static_cast<TlsTransport&>(listening).ServerPort(); };
  return transports;
}

class TlsServerClientTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(net.ConnectAll()); }

  // Client 1 may send packets twice as large as the server takes.
  TlsSettings ClientSettings(int i) const {
    // Works on a copy, so the doubled limit of client 1 leaves the server and client 0 at the
    // original size.
    TlsSettings client = settings;
    if (i == 1) client.maxPacketSize *= 2;
    return client;
  }

  // The order of these members matters: the settings need the folder's path, and the worlds need
  // the settings while they are built. Destruction runs the other way, so the worlds are gone
  // before the folder is.
  tls_test::TempFolder folder;
  TlsSettings settings = tls_test::TestSettings(folder.path());
  NetTestWorlds net{2, Tls(settings, [this](int i) { return ClientSettings(i); })};
};

TEST_F(TlsServerClientTest, SpawnsVariablesAndListsReachBothClients) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  unit.label = "Knight";
  unit.items.Add(4);
  // Packets cross real sockets and may take any number of steps, so the tests wait for a condition
  // instead of counting steps.
  ASSERT_TRUE(net.StepUntil([&] { return net.ClientCopy(0, unit.netId()) && net.ClientCopy(1, unit.netId()); }));
  for (int i = 0; i < 2; ++i) {
    TestUnit& copy = *net.ClientComponent<TestUnit>(i, unit.netId());
    EXPECT_EQ(copy.label.get(), "Knight");
    EXPECT_EQ(copy.items.items(), std::vector<std::int32_t>{4});
    // The unit was spawned for connection 0, so client 0 alone has authority over its copy.
    EXPECT_EQ(copy.hasAuthority(), i == 0);
  }

  unit.health = 80;
  unit.items.Set(0, 5);
  unit.items.Add(6);
  // The wait looks at the list alone; the health checked below must have arrived by the time the
  // list has two elements.
  ASSERT_TRUE(net.StepUntil([&] {
    for (int i = 0; i < 2; ++i)
      if (net.ClientComponent<TestUnit>(i, unit.netId())->items.size() != 2) return false;
    return true;
  }));
  for (int i = 0; i < 2; ++i) {
    TestUnit& copy = *net.ClientComponent<TestUnit>(i, unit.netId());
    EXPECT_EQ(copy.health.get(), 80);
    // One entry from 100 to 80: the hook ran once, and health starts at 100.
    EXPECT_EQ(copy.healthChanges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{100, 80}}));
    EXPECT_EQ(copy.items.items(), (std::vector<std::int32_t>{5, 6}));
  }
}

TEST_F(TlsServerClientTest, AnOwnerOnlyComponentReachesTheOwnerAlone) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  auto& secret = *unit.GetComponent<TestSecret>();
  secret.gold = 500;
  ASSERT_TRUE(net.StepUntil([&] { return net.ClientCopy(0, unit.netId()) && net.ClientCopy(1, unit.netId()); }));
  secret.gold = 750;
  unit.label = "seen by all";
  // Both changes leave in the same frame: once the label is there, so would the gold be.
  ASSERT_TRUE(net.StepUntil([&] {
    return net.ClientComponent<TestSecret>(0, unit.netId())->gold.get() == 750 &&
           net.ClientComponent<TestUnit>(1, unit.netId())->label.get() == "seen by all";
  }));
  // The component exists on client 1 as well, but its gold stays at 0: neither the 500 set at the
  // start nor the later 750 was sent there.
  EXPECT_EQ(net.ClientComponent<TestSecret>(1, unit.netId())->gold.get(), 0);
}

TEST_F(TlsServerClientTest, ACommandRunsFromTheOwnerAndIsRefusedFromAnyoneElse) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  ASSERT_TRUE(net.StepUntil([&] { return net.ClientCopy(0, unit.netId()) && net.ClientCopy(1, unit.netId()); }));
  // Takes 30 from the starting 100, so the server ends at 70.
  TestUnit::cmdDamage.Send(*net.ClientComponent<TestUnit>(0, unit.netId()), 30);
  ASSERT_TRUE(net.StepUntil([&] { return unit.health.get() == 70; }));

  LogCapture log;
  TestUnit& others = *net.ClientComponent<TestUnit>(1, unit.netId());
  PooledNetworkWriter args = NetworkWriterPool::Get();
  args->WriteInt32(30);
  // Builds the command message by hand from the unit's id, the component's index, the call's hash
  // and the argument bytes, so the refusal tested is the server's own.
  net.client(1).Send(
      CommandMessage{others.netId(), others.componentIndex(), TestUnit::cmdDamage.call().hash, args->bytes()});
  ASSERT_TRUE(net.StepUntil([&] {
    // Connection ids count from 1 here, so client 1 is connection 2.
    return log.Contains(LogLevel::Warning,
                        "refused Command CmdDamage on \"Unit(Clone)\" from connection 2: only its owner");
  }));
  // A command let through would have left 40.
  EXPECT_EQ(unit.health.get(), 70);
}

TEST_F(TlsServerClientTest, ADisconnectTakesTheClientsObjectsEverywhere) {
  TestUnit& player = net.AddPlayer(0);
  const std::uint32_t id = player.netId();
  // Both copies must exist before the disconnect. Otherwise the later wait for client 1 to have no
  // copy could be met simply because the spawn had not arrived yet.
  ASSERT_TRUE(net.StepUntil([&] { return net.client(0).localPlayer() && net.ClientCopy(1, id); }));
  net.client(0).Disconnect();
  ASSERT_TRUE(net.StepUntil([&] { return net.server().connections().size() == 1 && !net.ClientCopy(1, id); }));
  EXPECT_FALSE(net.client(0).active());
  EXPECT_TRUE(net.client(1).isConnected());
}

TEST_F(TlsServerClientTest, TruncatedAndOversizedPacketsAreRefusedAndTheOthersAreStillServed) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(1));
  TestUnit& free = net.SpawnUnit(nullptr);
  // Kept apart because the unit goes away with its owner's connection, and its id is still needed
  // after that.
  const std::uint32_t unitId = unit.netId();
  ASSERT_TRUE(net.StepUntil([&] { return net.ClientCopy(0, free.netId()) && net.ClientCopy(1, free.netId()); }));
  LogCapture log;
  const std::uint8_t truncated[] = {0, 0, 0, 0, 0, 0, 0, 0, 20, 0x12};
  ASSERT_TRUE(net.clientTransport(1).ClientSend(truncated));
  ASSERT_TRUE(
      net.StepUntil([&] { return log.Contains(LogLevel::Error, "refused the rest of a packet from connection 2"); }));
  // The connection outlives the truncated packet: a proper command sent next still takes 5 from
  // 100.
  TestUnit::cmdDamage.Send(*net.ClientComponent<TestUnit>(1, unit.netId()), 5);
  ASSERT_TRUE(net.StepUntil([&] { return unit.health.get() == 95; }));

  // Client 0 keeps to the limit; client 1's transport lets more out, and the server drops it.
  const std::vector<std::uint8_t> oversized(settings.maxPacketSize + 1, 0);
  // One byte over the limit is refused by client 0's own transport, so nothing reaches the server
  // and this connection stays.
  EXPECT_FALSE(net.clientTransport(0).ClientSend(oversized));
  ASSERT_TRUE(net.clientTransport(1).ClientSend(oversized));
  ASSERT_TRUE(net.StepUntil([&] { return net.server().connections().size() == 1; }));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is over the limit"));
  // Client 1 owned the unit, so losing its connection removes the unit from client 0 too. The
  // other unit has no owner and goes on being synchronised below.
  ASSERT_TRUE(net.StepUntil([&] { return !net.client(1).active() && !net.ClientCopy(0, unitId); }));
  free.health = 50;
  ASSERT_TRUE(net.StepUntil([&] { return net.ClientComponent<TestUnit>(0, free.netId())->health.get() == 50; }));
}

TEST(TlsUntrustedServerTest, AClientThatDoesNotTrustTheServersCertificateNeverJoins) {
  tls_test::TempFolder folder;
  TlsSettings server = tls_test::TestSettings(folder.path() / "server");
  // Makes a second, unrelated authority. The client is told to trust this one, while the server's
  // certificate comes from the authority in its own folder.
  ASSERT_TRUE(Certificates::EnsureLocal(folder.path() / "other", {}));
  TlsSettings client = tls_test::TestSettings(folder.path() / "client");
  client.trustedCertificatesFile = Certificates::AuthorityFile(folder.path() / "other");
  NetTestWorlds net{1, Tls(server, [client](int) { return client; })};
  LogCapture log;
  ASSERT_TRUE(net.server().Listen(net.serverTransport, "127.0.0.1", 0));
  net.client(0).Connect(net.clientTransport(0), "127.0.0.1",
                        static_cast<TlsTransport&>(net.serverTransport).ServerPort());
  // The refusal ends the attempt on the client's side, so the wait is for the client to become
  // inactive.
  ASSERT_TRUE(net.StepUntil([&] { return !net.client(0).active(); }));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "certificate is not trusted"));
  // A few more steps give a late connection the chance to appear before the server is checked for
  // having none.
  net.Step(5);
  EXPECT_TRUE(net.server().connections().empty());
  EXPECT_FALSE(net.client(0).isConnected());
}

}  // namespace
}  // namespace engine::nettest
