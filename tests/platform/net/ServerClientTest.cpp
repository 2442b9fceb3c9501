/*
 * Runs a server and its clients in one process and checks what crosses between them: spawns,
 * variable and list changes, remote calls, visibility, ownership and disconnects. A test changes
 * the server's objects, calls net.Step() to let the changes travel, and then looks up a client's
 * copy by network id; what starts on a client is given two steps. Client i is connection i + 1 in
 * the logs. Bad input is built by hand, past the checks of the normal calls, and those tests also
 * check that state or service survives the refusal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/NetTestWorlds.h"
#include "engine/runtime/Log.h"
#include "net/MessageBatch.h"
#include "net/NetworkMessages.h"
#include "net/NetworkWriterPool.h"
#include "net/SpawnedObjects.h"

namespace engine::nettest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Change = std::tuple<SyncOperation, int, std::int32_t, std::int32_t>;

class ServerClientTest : public testing::Test {
 protected:
  void SetUp() override { net.ConnectAll(); }

  // A command as a client that ignores the rules would send it.
  static CommandMessage ForgedCommand(const TestUnit& unit, std::int32_t hash, std::span<const std::uint8_t> args) {
    // A descriptor's Send checks ownership before anything leaves the client. A message built by
    // hand skips that, so it is the server's own check that answers. args is a view, so callers
    // keep the writer behind it alive until the message is sent.
    return {unit.netId(), unit.componentIndex(), hash, args};
  }

  NetTestWorlds net;
};

TEST_F(ServerClientTest, SpawnReachesEveryReadyClientWithItsState) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  unit.label = "Knight";  // before the first send: part of no delta yet
  unit.items.Add(4);
  net.Step();
  for (int i = 0; i < 2; ++i) {
    TestUnit* copy = net.ClientComponent<TestUnit>(i, unit.netId());
    ASSERT_NE(copy, nullptr) << i;
    EXPECT_EQ(copy->label.get(), "Knight");
    EXPECT_EQ(copy->health.get(), 100);
    EXPECT_EQ(copy->items.items(), std::vector<std::int32_t>{4});
    EXPECT_TRUE(copy->isClient());
    EXPECT_FALSE(copy->isServer());
    EXPECT_EQ(copy->clientStarts, 1);
    // Connection 0 was given as the owner, so authority differs between two copies that are
    // otherwise alike.
    EXPECT_EQ(copy->hasAuthority(), i == 0);
    EXPECT_EQ(copy->sceneObject().name(), "Unit(Clone)");
  }
  EXPECT_EQ(unit.netIdentity().observers().size(), 2u);
}

TEST_F(ServerClientTest, APlayerBecomesItsOwnersLocalPlayer) {
  TestUnit& player = net.AddPlayer(0);
  net.Step();
  NetworkIdentity* local = net.client(0).localPlayer();
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->netId(), player.netId());
  EXPECT_TRUE(local->isLocalPlayer());
  EXPECT_EQ(local->GetComponent<TestUnit>()->localPlayerStarts, 1);
  EXPECT_EQ(net.client(1).localPlayer(), nullptr);
  // Client 1 has a copy of the player too; it differs in the flag, and that client has no local
  // player of its own.
  EXPECT_FALSE(net.ClientCopy(1, player.netId())->isLocalPlayer());
  EXPECT_EQ(net.serverConnection(0)->identity(), &player.netIdentity());
}

TEST_F(ServerClientTest, AVariableChangeReachesBothClientsOnce) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step();
  unit.health = 80;
  net.Step();
  // A second step with nothing new. The hook must have run once in all, with the old value 100 and
  // the new value 80, and the server's dirty bits must be back at 0, or the change would still
  // count as unsent.
  net.Step();
  for (int i = 0; i < 2; ++i) {
    TestUnit* copy = net.ClientComponent<TestUnit>(i, unit.netId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->health.get(), 80);
    EXPECT_EQ(copy->healthChanges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{100, 80}}));
  }
  EXPECT_EQ(unit.syncVarDirtyBits(), 0u);
}

TEST_F(ServerClientTest, ChangesArriveInSpawnOrderAndAnObjectGoneWithItsChangesSendsNone) {
  std::vector<TestUnit*> units;
  for (int i = 0; i < 4; ++i) units.push_back(&net.SpawnUnit(nullptr));
  net.Step();
  std::vector<std::uint32_t> arrived;
  for (TestUnit* unit : units) {
    TestUnit* copy = net.ClientComponent<TestUnit>(0, unit->netId());
    ASSERT_NE(copy, nullptr);
    // The callback sits on client 0's copy but notes the server unit's id, captured by value
    // because `unit` moves on with the loop. `arrived` so records the order in which the client
    // applied the changes.
    copy->items.callback = [&arrived, id = unit->netId()](SyncOperation, int, const std::int32_t&,
                                                           const std::int32_t&) { arrived.push_back(id); };
  }
  // The changes are made in reverse, units 3, 2, 1, 0, while the test expects spawn order: first,
  // then last. Sending in the order of the changes would give last, then first.
  for (auto unit = units.rbegin(); unit != units.rend(); ++unit) (*unit)->items.Add(1);
  const std::uint32_t first = units[0]->netId();
  const std::uint32_t last = units[3]->netId();
  // Both gone before the frame sends the changes.
  net.server().Destroy(units[1]->sceneObject());
  // Two ways to go with changes still unsent: through the server, and straight out of the world.
  // Neither units[1] nor units[2] may be used after the step below, which is why just the first
  // and last ids are kept.
  net.serverWorld.DestroyImmediate(units[2]->sceneObject());
  net.Step(2);
  EXPECT_EQ(arrived, (std::vector<std::uint32_t>{first, last}));
  // A change after the two losses shows that the server still collects and sends changes for the
  // objects that remain.
  units[3]->health = 7;
  net.Step(2);
  EXPECT_EQ(net.ClientComponent<TestUnit>(1, last)->health.get(), 7) << "the list of changes goes on";
}

TEST_F(ServerClientTest, ListChangesArriveAsOperationsWithCallbacks) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step();
  std::vector<Change> seen[2];
  // The callbacks are set after the spawn has arrived, so they see the later operations and not
  // the initial state.
  for (int i = 0; i < 2; ++i)
    net.ClientComponent<TestUnit>(i, unit.netId())->items.callback =
        [&seen, i](SyncOperation op, int index, const std::int32_t& oldItem, const std::int32_t& newItem) {
          seen[i].emplace_back(op, index, oldItem, newItem);
        };
  unit.items.Add(1);
  unit.items.Add(2);
  unit.items.Set(0, 5);
  unit.items.Set(0, 5);  // equal: nothing to send
  unit.items.Insert(1, 7);
  unit.items.RemoveAt(2);
  net.Step();
  // Step by step the list is {1}, {1, 2}, {5, 2}, then {5, 7, 2} after the insert and {5, 7} once
  // index 2 is removed. Where an operation has no old or no new item the callback gets 0, as for
  // the old item of an Add and the new item of a Remove. The repeated Set(0, 5) leaves no entry.
  const std::vector<Change> expected = {
      {SyncOperation::Add, 0, 0, 1},    {SyncOperation::Add, 1, 0, 2},    {SyncOperation::Set, 0, 1, 5},
      {SyncOperation::Insert, 1, 0, 7}, {SyncOperation::Remove, 2, 2, 0},
  };
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(seen[i], expected) << i;
    EXPECT_EQ(net.ClientComponent<TestUnit>(i, unit.netId())->items.items(), (std::vector<std::int32_t>{5, 7}));
  }
  unit.items.Clear();
  net.Step();
  // A clear is an operation of its own, with index 0 and both items 0; it does not end in a Remove
  // of the last element.
  EXPECT_EQ(seen[1].back(), (Change{SyncOperation::Clear, 0, 0, 0}));
  EXPECT_TRUE(net.ClientComponent<TestUnit>(1, unit.netId())->items.empty());
}

TEST_F(ServerClientTest, AClientsCopyOfAListIsReadOnly) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step();
  // The list refuses a local change with an exception, since a copy that accepted it would part
  // from the server's list.
  EXPECT_THROW(net.ClientComponent<TestUnit>(0, unit.netId())->items.Add(1), std::logic_error);
}

// A spawn shown to many observers at once is written once for them: each must
// read the very bytes that a spawn written for it alone carries.
TEST(SpawnBytesTest, ASharedSpawnIsTheOneWrittenForEachObserver) {
  // Client 0 owns the unit, clients 1 and 2 are shown it together, and client 3 is shown it alone.
  NetTestWorlds net(4);
  ASSERT_TRUE(net.ConnectAll());
  std::vector<std::vector<Bytes>> spawns(4);  // per client, the spawn messages as they came
  for (int i = 0; i < 4; ++i) {
    auto& events = net.clientTransport(i).clientEvents;
    // Puts a tap in front of the client's own data handler. The old handler is copied into the
    // lambda before the assignment replaces it, and gets the packet afterwards, so the client
    // works as usual. `seen` refers into `spawns`, which has its full size from the start; growing
    // it later would leave the reference dangling.
    events.data = [inner = events.data, &seen = spawns[static_cast<std::size_t>(i)]](
                      std::span<const std::uint8_t> packet, int channel) {
      double timestamp = 0;
      MessageBatch::Read(packet, timestamp, [&](std::span<const std::uint8_t> message) {
        NetworkReader reader(message);
        // A message begins with its 16-bit id. The whole message is copied, id included, because
        // the span is just a view of the packet.
        if (reader.ReadUInt16() == MessageId<SpawnMessage>) seen.emplace_back(message.begin(), message.end());
        return true;
      });
      inner(packet, channel);
    };
  }
  NetworkConnection& late = *net.serverConnection(3);
  // Not ready, client 3 misses the first spawn, so the one it gets later is the first in its list.
  net.server().SetClientNotReady(late);
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  unit.label = "Knight";
  unit.items.Add(4);
  unit.GetComponent<TestSecret>()->gold = 7;
  net.Step();
  unit.netIdentity().Hide();
  net.Step();
  unit.netIdentity().Show();  // to 1 and 2 together
  net.server().SetClientReady(late);  // to 3 alone
  net.Step();
  // Clients 1 and 2 have two spawns, before Hide and after Show, so index 1 is the shared one.
  // Client 3 has just the later one, at index 0. The owner kept its copy through Hide and so got
  // no second spawn; its spawn also carries the gold, which is why it is not compared with the
  // others.
  ASSERT_EQ(spawns[0].size(), 1u) << "the owner kept seeing it";
  ASSERT_EQ(spawns[1].size(), 2u);
  ASSERT_EQ(spawns[2].size(), 2u);
  ASSERT_EQ(spawns[3].size(), 1u);
  EXPECT_EQ(spawns[1][1], spawns[3][0]);
  EXPECT_EQ(spawns[2][1], spawns[3][0]);
  EXPECT_EQ(net.ClientComponent<TestUnit>(1, unit.netId())->label.get(), "Knight");
  EXPECT_EQ(net.ClientComponent<TestSecret>(1, unit.netId())->gold.get(), 0) << "owner-only state stays the owner's";
  EXPECT_EQ(net.ClientComponent<TestSecret>(0, unit.netId())->gold.get(), 7);
}

TEST_F(ServerClientTest, AConnectionReadyWhileChangesWaitGetsEachChangeOnce) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step();
  NetworkConnection& late = *net.serverConnection(1);
  net.server().SetClientNotReady(late);
  net.Step();
  EXPECT_EQ(net.ClientCopy(1, unit.netId()), nullptr);
  unit.items.Add(1);
  unit.items.Add(2);
  net.server().SetClientReady(late);  // its initial state holds both, and they are still unsent
  // Client 1 gets 1 and 2 in its initial state and 3 afterwards. If the waiting operations were
  // simply sent to it as well, its list would end as {1, 2, 1, 2, 3}. Client 0, which was spawned
  // with an empty list, needs all three as changes.
  unit.items.Add(3);
  net.Step();
  net.Step();
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(net.ClientComponent<TestUnit>(i, unit.netId())->items.items(), (std::vector<std::int32_t>{1, 2, 3}))
        << i;
}

TEST_F(ServerClientTest, AnOwnerOnlyComponentReachesTheOwnerAlone) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  auto* secret = unit.GetComponent<TestSecret>();
  secret->gold = 500;
  net.Step();
  auto* owners = net.ClientComponent<TestSecret>(0, unit.netId());
  auto* others = net.ClientComponent<TestSecret>(1, unit.netId());
  // Client 1's copy has the component as well, so component indexes agree on both clients; what it
  // lacks is the value, which stays at 0.
  ASSERT_TRUE(owners && others);
  EXPECT_EQ(owners->gold.get(), 500);
  EXPECT_EQ(others->gold.get(), 0);
  // Both components change in one frame, so the owner and the other observers need different
  // states: client 1 must get the label without the gold.
  secret->gold = 750;
  unit.label = "seen by all";
  net.Step();
  EXPECT_EQ(owners->gold.get(), 750);
  EXPECT_EQ(others->gold.get(), 0);
  EXPECT_EQ(net.ClientComponent<TestUnit>(1, unit.netId())->label.get(), "seen by all");
}

TEST_F(ServerClientTest, ACommandRunsFromTheOwnerAndIsRefusedFromAnyoneElse) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  net.Step();
  TestUnit& owners = *net.ClientComponent<TestUnit>(0, unit.netId());
  TestUnit& others = *net.ClientComponent<TestUnit>(1, unit.netId());

  // 100 - 30 = 70: the owner's command runs on the server's unit.
  TestUnit::cmdDamage.Send(owners, 30);
  net.Step(2);
  EXPECT_EQ(unit.health.get(), 70);

  LogCapture log;
  // Refused in two places. Send stops on client 1 itself, so its warning is there before any step;
  // the forged message then reaches the server, which refuses it by its own check. Health that
  // stays at 70, not 40, shows that neither ran.
  TestUnit::cmdDamage.Send(others, 30);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Command CmdDamage on \"Unit(Clone)\" not sent: this client does not own"));
  PooledNetworkWriter args = NetworkWriterPool::Get();
  args->WriteInt32(30);
  net.client(1).Send(ForgedCommand(others, TestUnit::cmdDamage.call().hash, args->bytes()));
  net.Step(2);
  EXPECT_EQ(unit.health.get(), 70);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused Command CmdDamage on \"Unit(Clone)\" from connection 2: only its owner"));
}

TEST_F(ServerClientTest, ACommandOnAnObjectWithoutOwnerNeedsTheAnyClientFlag) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step();
  TestUnit& copy = *net.ClientComponent<TestUnit>(1, unit.netId());
  PooledNetworkWriter args = NetworkWriterPool::Get();
  args->WriteInt32(10);
  LogCapture log;
  // Two commands from the same client to the same ownerless object. CmdDamage takes calls from the
  // owner and is refused, so health stays at 100 and not 90; CmdPoke takes them from any client
  // and runs.
  net.client(1).Send(ForgedCommand(copy, TestUnit::cmdDamage.call().hash, args->bytes()));
  TestUnit::cmdPoke.Send(copy, std::string("client2"));
  net.Step(2);
  EXPECT_EQ(unit.health.get(), 100);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused Command CmdDamage on \"Unit(Clone)\" from connection 2: the object has no owner"));
  EXPECT_EQ(unit.pokes, std::vector<std::string>{"client2"});
}

TEST_F(ServerClientTest, RefusesCallsForUnknownObjectsComponentsAndHashes) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  net.Step();
  const std::int32_t hash = TestUnit::cmdDamage.call().hash;
  PooledNetworkWriter args = NetworkWriterPool::Get();
  args->WriteInt32(1);
  LogCapture log;
  // Each message is wrong in one respect, so each check is reached by itself: the object id, an
  // index above the range, an index below it, the hash, and the arguments. The unit has two
  // components, hence the range 0..1 in the log.
  net.client(0).Send(CommandMessage{999, 0, hash, args->bytes()});
  net.client(0).Send(CommandMessage{unit.netId(), 7, hash, args->bytes()});
  net.client(0).Send(CommandMessage{unit.netId(), -1, hash, args->bytes()});
  net.client(0).Send(CommandMessage{unit.netId(), unit.componentIndex(), 12345, args->bytes()});
  net.client(0).Send(CommandMessage{unit.netId(), unit.componentIndex(), hash, {}});  // arguments missing
  net.Step(2);
  EXPECT_EQ(unit.health.get(), 100);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused a call for network id 999: no such object"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "component index 7 is outside 0..1"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "component index -1 is outside 0..1"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused an unknown command 12345"));
  // Missing arguments come to light when the command reads its 32-bit integer, hence the 4 bytes.
  // This refusal is logged as an error, the four before it as warnings.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused Command CmdDamage on \"Unit(Clone)\" from connection 1: reading 4 bytes"));
  TestUnit::cmdDamage.Send(*net.ClientComponent<TestUnit>(0, unit.netId()), 1);
  net.Step(2);
  EXPECT_EQ(unit.health.get(), 99);  // the connection is still served
}

TEST_F(ServerClientTest, ObserverCallsReachEveryObserverAndOwnerCallsOneConnection) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  net.Step();
  TestUnit::rpcFlash.Send(unit, std::string("boom"));
  // Send names no connection and goes to the unit's owner, client 0. SendTo names one, and it need
  // not be the owner: client 1 gets the 8 and client 0 does not.
  TestUnit::targetNotice.Send(unit, 7);
  TestUnit::targetNotice.SendTo(unit, net.serverConnection(1), 8);
  net.Step();
  TestUnit& first = *net.ClientComponent<TestUnit>(0, unit.netId());
  TestUnit& second = *net.ClientComponent<TestUnit>(1, unit.netId());
  EXPECT_EQ(first.flashes, std::vector<std::string>{"boom"});
  EXPECT_EQ(second.flashes, std::vector<std::string>{"boom"});
  EXPECT_EQ(first.notices, std::vector<std::int32_t>{7});
  EXPECT_EQ(second.notices, std::vector<std::int32_t>{8});
}

TEST_F(ServerClientTest, ReadersOnTheWrongSideLogTheirExactTexts) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  net.Step();
  TestUnit& copy = *net.ClientComponent<TestUnit>(0, unit.netId());
  const std::uint8_t four[] = {1, 0, 0, 0};
  const std::uint8_t text[] = {2, 0, 'x'};
  LogCapture log;
  NetworkReader commandArgs(four);
  // Receive is called directly, each time with a unit on the wrong side: the command on a client's
  // copy, the other two on the server's unit. It must log and not run the body, so health and
  // flashes stay as they were.
  RemoteCalls::Receive(TestUnit::cmdDamage.call(), copy, commandArgs);
  NetworkReader rpcArgs(text);
  RemoteCalls::Receive(TestUnit::rpcFlash.call(), unit, rpcArgs);
  NetworkReader targetArgs(four);
  RemoteCalls::Receive(TestUnit::targetNotice.call(), unit, targetArgs);
  // The whole log is compared, so an additional line fails the test as much as a changed text.
  EXPECT_EQ(log.lines(), (std::vector<LogRecord>{{LogLevel::Error, "Command CmdDamage called on client."},
                                                 {LogLevel::Error, "RPC RpcFlash called on server."},
                                                 {LogLevel::Error, "TargetRPC TargetNotice called on server."}}));
  EXPECT_EQ(copy.health.get(), 100);
  EXPECT_TRUE(unit.flashes.empty());
}

TEST_F(ServerClientTest, AHiddenObjectLeavesEveryObserverButItsOwner) {
  TestUnit& owned = net.SpawnUnit(net.serverConnection(0));
  TestUnit& free = net.SpawnUnit(nullptr);
  net.Step();
  TestUnit* othersCopy = net.ClientComponent<TestUnit>(1, owned.netId());
  ASSERT_NE(othersCopy, nullptr);
  owned.netIdentity().Hide();
  free.netIdentity().Hide();
  net.Step();
  EXPECT_TRUE(owned.netIdentity().isHidden());
  // The one observer left is the owner; the unit without an owner has none, so both clients lose
  // their copies of it.
  EXPECT_EQ(owned.netIdentity().observers().size(), 1u);
  EXPECT_TRUE(free.netIdentity().observers().empty());
  EXPECT_NE(net.ClientCopy(0, owned.netId()), nullptr);
  EXPECT_EQ(net.ClientCopy(1, owned.netId()), nullptr);
  EXPECT_EQ(net.ClientCopy(0, free.netId()), nullptr);

  // Client 1 has no copy while this changes, so the value has to come with the spawn that Show
  // brings about.
  owned.label = "changed while hidden";
  owned.netIdentity().Show();
  net.Step();
  // The copy is looked up again because the earlier one, othersCopy, went away when the unit was
  // hidden.
  TestUnit* back = net.ClientComponent<TestUnit>(1, owned.netId());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->label.get(), "changed while hidden");
  EXPECT_EQ(owned.netIdentity().observers().size(), 2u);
}

// What the identity tells its components matches it after each way its
// observers, its hidden flag and its client flag change.
TEST_F(ServerClientTest, TheComponentsAreToldTheirObjectsSideAndObserversAtEachChange) {
  TestUnit& owned = net.SpawnUnit(net.serverConnection(0));
  TestUnit& free = net.SpawnUnit(nullptr);
  TestUnit& player = net.AddPlayer(1);
  // Compares the flags a component holds with the same facts asked of its identity. The braces
  // fill SpawnFlags by position, so their order has to follow its fields: client, hidden,
  // observed, server, local player. `observed` stands for a list of observers that is not empty.
  const auto told = [](const NetworkBehaviour& c) {
    const NetworkIdentity& identity = c.netIdentity();
    return c.spawnFlags() == NetworkBehaviour::SpawnFlags{identity.isClient(), identity.isHidden(),
                                                          !identity.observers().empty(), identity.isServer(),
                                                          identity.isLocalPlayer()};
  };
  const auto check = [&](const char* step, std::initializer_list<const TestUnit*> units, bool freeObserved) {
    for (const TestUnit* unit : units) {
      EXPECT_TRUE(told(*unit)) << step;
      EXPECT_TRUE(unit->spawnFlags().server) << step;
      // A client without a copy is skipped, so the same check serves the steps in which a unit is
      // hidden or a client has left.
      for (int i = 0; i < 2; ++i)
        if (const TestUnit* copy = net.ClientComponent<TestUnit>(i, unit->netId())) {
          EXPECT_TRUE(told(*copy)) << step << ", client " << i;
          EXPECT_TRUE(copy->spawnFlags().client) << step;
          EXPECT_FALSE(copy->spawnFlags().server) << step;
        }
    }
    EXPECT_EQ(free.spawnFlags().observed, freeObserved) << step;
  };
  net.Step();
  check("spawned", {&owned, &free, &player}, true);
  EXPECT_FALSE(player.spawnFlags().localPlayer) << "the server's copy";
  EXPECT_TRUE(net.ClientComponent<TestUnit>(1, player.netId())->spawnFlags().localPlayer);
  EXPECT_FALSE(net.ClientComponent<TestUnit>(0, player.netId())->spawnFlags().localPlayer);
  free.netIdentity().Hide();
  owned.netIdentity().Hide();
  net.Step();
  check("hidden", {&owned, &free}, false);
  EXPECT_TRUE(owned.spawnFlags().hidden && owned.spawnFlags().observed) << "the owner keeps seeing its own";
  free.netIdentity().Show();
  owned.netIdentity().Show();
  net.Step();
  check("shown", {&owned, &free}, true);
  net.server().SetClientNotReady(*net.serverConnection(1));
  net.Step();
  // Client 0 still observes both units, so losing one of two observers must not clear the flag.
  check("one not ready", {&owned, &free}, true);
  net.client(0).Disconnect();  // its own object goes with it
  net.Step(2);
  // `owned` is left out from here on, as it went with its owner's connection. Client 1 is still
  // not ready, so `free` has no observer at all until that client is ready again.
  check("the other gone", {&free}, false);
  net.server().SetClientReady(*net.serverConnection(1));
  net.Step();
  check("ready again", {&free}, true);
  // Destroy resets the flags at once, while the object itself may still be read until the next
  // step. The Ref is taken beforehand because it can still be asked once the object is gone.
  const Ref<SceneObject> freeObject(&free.sceneObject());
  net.server().Destroy(free.sceneObject());
  EXPECT_EQ(free.spawnFlags(), NetworkBehaviour::SpawnFlags{}) << "unspawned";
  net.Step();
  EXPECT_FALSE(freeObject);
}

// Notes what it and the other probe on its object say of their server side at
// its server start and stop.
class ServerSideProbe : public NetworkBehaviour {
 public:
  const ServerSideProbe* other = nullptr;
  std::vector<std::string>* seen = nullptr;

 protected:
  void OnStartServer() override { Note("start"); }
  void OnStopServer() override { Note("stop"); }

 private:
  // Writes lines such as "probed start: 1 other 0": the name, the step, this probe's server flag
  // and the other's. `other` and `seen` are used unchecked, so both must be set before the object
  // is spawned.
  void Note(const std::string& step) {
    seen->push_back(name() + " " + step + ": " + std::to_string(spawnFlags().server) + " other " +
                    std::to_string(other->spawnFlags().server));
  }
};

// Each component is on the server from its own server start to its own stop:
// not before the start, not after the stop, whatever its object's other
// components do meanwhile.
TEST_F(ServerClientTest, AComponentIsOnTheServerFromItsServerStartToItsStop) {
  SceneObject& object = net.serverWorld.CreateObject("probed");
  object.AddComponent<NetworkIdentity>();
  // The child has no identity of its own: its probe belongs to the parent's identity and is
  // started and stopped after the parent's.
  SceneObject& child = net.serverWorld.CreateObject("second", &object.transform());
  auto& first = object.AddComponent<ServerSideProbe>();
  auto& second = child.AddComponent<ServerSideProbe>();
  std::vector<std::string> seen;
  first.other = &second;
  second.other = &first;
  first.seen = second.seen = &seen;
  const auto sides = [&] { return std::pair{first.spawnFlags().server, second.spawnFlags().server}; };

  EXPECT_EQ(sides(), std::pair(false, false)) << "before the spawn";
  ASSERT_TRUE(net.server().Spawn(object));
  EXPECT_EQ(sides(), std::pair(true, true));
  net.server().Destroy(object);
  EXPECT_EQ(sides(), std::pair(false, false)) << "after the stop";
  // At the first start the second probe is not yet on the server, so it reads 0; at the second
  // start both read 1. At the stops the first probe still reads 1 in its own call and 0 by the
  // time the second one stops. Setting or clearing both flags together would change the first or
  // the last line.
  EXPECT_EQ(seen, (std::vector<std::string>{"probed start: 1 other 0", "second start: 1 other 1",
                                            "probed stop: 1 other 1", "second stop: 1 other 0"}));
}

// Every change of a variable or a collection on either side moves the state
// version, and a write that changes nothing does not.
TEST_F(ServerClientTest, EachChangeOnEitherSideMovesTheStateVersion) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step();
  TestUnit* copy = net.ClientComponent<TestUnit>(0, unit.netId());
  ASSERT_NE(copy, nullptr);
  const struct {
    const char* name;
    void (*change)(TestUnit&);
    bool moves;
  } cases[] = {
      {"a variable", [](TestUnit& u) { u.label = u.label.get() + "!"; }, true},
      {"the same value", [](TestUnit& u) { u.label = u.label.get(); }, false},
      {"an added element", [](TestUnit& u) { u.items.Add(1); }, true},
      {"a set element", [](TestUnit& u) { u.items.Set(0, 2); }, true},
      {"a removed element", [](TestUnit& u) { u.items.RemoveAt(0); }, true},
  };
  // The cases build on one another: the element added in the third is set in the fourth and
  // removed in the fifth, so their order matters. Both versions are read afresh for each case and
  // compared just for a difference, since the size of a move is not fixed here.
  for (const auto& c : cases) {
    const std::uint64_t server = unit.stateVersion(), client = copy->stateVersion();
    c.change(unit);
    net.Step();
    EXPECT_EQ(unit.stateVersion() != server, c.moves) << c.name;
    EXPECT_EQ(copy->stateVersion() != client, c.moves) << c.name << ", received";
  }
}

TEST_F(ServerClientTest, ADisconnectTakesTheClientsObjectsEverywhere) {
  TestUnit& player = net.AddPlayer(0);
  TestUnit& pet = net.SpawnUnit(net.serverConnection(0));
  TestUnit& other = net.SpawnUnit(nullptr);
  // The ids are copied out first, because `player` and `pet` are destroyed along with the
  // connection and must not be read after the steps.
  const std::uint32_t ids[] = {player.netId(), pet.netId()};
  net.Step();
  TestUnit* ownCopy = net.ClientComponent<TestUnit>(0, player.netId());
  ASSERT_NE(ownCopy, nullptr);
  Ref<SceneObject> ownObject(&ownCopy->sceneObject());

  net.client(0).Disconnect();
  // The stop call runs within Disconnect, so it is counted before any step, while ownCopy may
  // still be read. After the steps only the Ref can tell that the object is gone.
  EXPECT_EQ(ownCopy->clientStops, 1);
  EXPECT_FALSE(net.client(0).active());
  EXPECT_EQ(net.client(0).localPlayer(), nullptr);
  net.Step(2);
  EXPECT_FALSE(ownObject);
  EXPECT_EQ(net.clientWorld(0).Find<SpawnedObjects>()->size(), 0u);
  EXPECT_EQ(net.server().connections().size(), 1u);
  for (std::uint32_t netId : ids) {
    EXPECT_EQ(net.serverWorld.Find<SpawnedObjects>()->Find(netId), nullptr);
    EXPECT_EQ(net.ClientCopy(1, netId), nullptr);
  }
  // The object without an owner stays, and its observers drop from two to the one client that is
  // left.
  EXPECT_EQ(other.netIdentity().observers().size(), 1u);
  EXPECT_NE(net.ClientCopy(1, other.netId()), nullptr);
}

TEST_F(ServerClientTest, TruncatedAndOversizedPacketsAreRefusedAndTheServerGoesOn) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(1));
  net.Step();
  LogCapture log;
  const std::uint8_t truncated[] = {0, 0, 0, 0, 0, 0, 0, 0, 20, 0x12};
  EXPECT_TRUE(net.clientTransport(1).ClientSend(truncated));
  // One byte over the limit, which the transport refuses when it is sent: ClientSend returns false
  // and the log names 131072 + 1 = 131073 bytes. The truncated packet is accepted for sending and
  // is refused by the server when it reads it.
  const std::vector<std::uint8_t> huge(LoopbackTransport::kDefaultMaxPacketSize + 1, 0);
  EXPECT_FALSE(net.clientTransport(1).ClientSend(huge));
  net.Step(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused the rest of a packet from connection 2"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused to send a packet of 131073 bytes"));
  // A valid command on the same connection still takes 5 from 100, so the refusals did not close
  // it.
  TestUnit::cmdDamage.Send(*net.ClientComponent<TestUnit>(1, unit.netId()), 5);
  net.Step(2);
  EXPECT_EQ(unit.health.get(), 95);
}

TEST_F(ServerClientTest, AClientRefusesAMalformedStateAndKeepsItsCopy) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  unit.label = "kept";
  net.Step();
  NetworkWriter payload;
  payload.WriteVarUInt(0x1);  // component 0
  payload.WriteVarUInt(40);   // claims 40 bytes
  // Four bytes follow where 40 were claimed, so the part would run past the end of the payload.
  payload.WriteInt32(0);
  NetworkWriter message;
  WriteMessage(message, EntityStateMessage{unit.netId(), payload.bytes()});
  NetworkWriter packet;
  MessageBatch::Begin(packet);
  MessageBatch::Append(packet, message.bytes());
  LogCapture log;
  // Sent to connection 1, which is client 0, without going through the server's own sending of
  // states: the server's unit is unchanged, and its label is still the one the copy has to keep.
  net.serverTransport.ServerSend(1, packet.bytes());
  net.Step();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused EntityStateMessage"));
  EXPECT_EQ(net.ClientComponent<TestUnit>(0, unit.netId())->label.get(), "kept");
}

}  // namespace
}  // namespace engine::nettest
