#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/Clock.h"
#include "net/LoopbackTransport.h"
#include "net/MessageBatch.h"
#include "net/NetworkMessages.h"
#include "tests/support/NetTestWorlds.h"

namespace engine::nettest {
namespace {

// A unit that changes another object while its own state is written, as a
// component's send may change what others send.
class MeddlingUnit : public TestUnit {
 public:
  TestUnit* victim = nullptr;
  bool OnSerialize(NetworkWriter& writer, bool initialState) override {
    if (!initialState && victim) victim->health = victim->health + 1;
    return TestUnit::OnSerialize(writer, initialState);
  }
};

// The server's changes of a unit with two components (TestUnit, and TestSecret
// for its owner, client 0), as client 0 sees them.
class BroadcastTest : public testing::Test {
 protected:
  void SetUp() override {
    net.ConnectAll();
    SpawnOwned();
  }

  void SpawnOwned() {
    unit = &net.SpawnUnit(net.serverConnection(0));
    secret = unit->GetComponent<TestSecret>();
    net.Step();
  }

  TestUnit& Copy() { return *net.ClientComponent<TestUnit>(0, unit->netId()); }
  TestSecret& SecretCopy() { return *net.ClientComponent<TestSecret>(0, unit->netId()); }

  // A unit made in code whose copies the clients make from the unit template.
  MeddlingUnit& SpawnMeddler() {
    SceneObject& object = net.serverWorld.CreateObject("Meddler");
    object.AddComponent<NetworkIdentity>().assetId(kUnitAssetId);
    MeddlingUnit& meddler = object.AddComponent<MeddlingUnit>();
    object.AddComponent<TestSecret>();
    net.server().Spawn(object);
    return meddler;
  }

  NetTestWorlds net;
  TestUnit* unit = nullptr;
  TestSecret* secret = nullptr;
};

TEST_F(BroadcastTest, EveryComponentChangedInAFrameIsSentWhateverItsOrder) {
  struct Case {
    const char* name;
    std::function<void(TestUnit&, TestSecret&)> change;
  };
  const Case cases[] = {
      {"the first component, then the second",
       [](TestUnit& u, TestSecret& s) {
         u.health = 50;
         s.gold = 9;
       }},
      {"the second component, then the first",
       [](TestUnit& u, TestSecret& s) {
         s.gold = 9;
         u.health = 50;
       }},
      {"a list of the first, then a variable of the second",
       [](TestUnit& u, TestSecret& s) {
         u.items.Add(3);
         s.gold = 9;
         u.health = 50;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnOwned();
    c.change(*unit, *secret);
    net.Step();
    EXPECT_EQ(Copy().health.get(), 50);
    EXPECT_EQ(SecretCopy().gold.get(), 9);
  }
}

TEST_F(BroadcastTest, AChangeAfterChangesWereForgottenByHandIsStillSent) {
  unit->health = 50;
  unit->ClearAllDirtyBits();
  net.Step();
  EXPECT_EQ(Copy().health.get(), 100) << "forgotten changes are not sent";
  net.Step();
  unit->label = "again";
  net.Step();
  EXPECT_EQ(Copy().label.get(), "again");
  EXPECT_EQ(Copy().health.get(), 100) << "only what the new change marked";
}

TEST_F(BroadcastTest, AComponentWaitingForItsIntervalIsSentOnceItPassesWhileTheOtherGoesOn) {
  secret->gold = 1;
  net.Step();
  ASSERT_EQ(SecretCopy().gold.get(), 1);
  secret->syncInterval = 0.35f;
  std::vector<std::int64_t> gold;
  for (int frame = 2; frame <= 6; ++frame) {
    secret->gold = 2;  // changed once, in frame 2; written again unchanged after
    unit->health = frame;
    net.Step();
    EXPECT_EQ(Copy().health.get(), frame) << "the first component is not held back";
    gold.push_back(SecretCopy().gold.get());
  }
  // Sent at 0.1 s, then again no sooner than 0.35 s later: in frame 5.
  EXPECT_EQ(gold, (std::vector<std::int64_t>{1, 1, 1, 2, 2}));
}

TEST_F(BroadcastTest, AnObjectChangedWhileChangesAreSentIsSentThenOrAtTheNextSend) {
  // Spawned in this order: the earlier one is sent before the later one in a frame.
  MeddlingUnit& earlier = SpawnMeddler();
  MeddlingUnit& later = SpawnMeddler();
  net.Step();
  earlier.victim = &later;  // changed before its own turn in the same send
  later.victim = &earlier;  // changed after its turn: waits for the next send
  earlier.label = "e";
  later.label = "l";
  net.Step();
  auto health = [&](const TestUnit& server) { return net.ClientComponent<TestUnit>(1, server.netId())->health.get(); };
  EXPECT_EQ(health(later), 101);
  EXPECT_EQ(health(earlier), 100);
  earlier.victim = later.victim = nullptr;
  net.Step();
  EXPECT_EQ(health(earlier), 101);
  EXPECT_EQ(health(later), 101);
  net.Step();
  EXPECT_EQ(health(earlier), 101) << "sent once";
}

TEST_F(BroadcastTest, UnspawningAnObjectSentEarlierLeavesTheObjectsListedNowAlone) {
  unit->health = 60;
  net.Step();  // sent: the unit is listed no more
  MeddlingUnit& next = SpawnMeddler();
  next.health = 70;  // listed now
  net.server().Destroy(unit->sceneObject());
  unit = &next;
  net.Step();
  EXPECT_EQ(Copy().health.get(), 70);
}

// A server and one bare observer: which objects' states reach it in a frame,
// and in what order.
class BroadcastOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    server.Listen(serverTransport, "127.0.0.1", kPort);
    observer.ClientConnect("127.0.0.1", kPort);
    Step();
    server.SetClientReady(*server.connections().begin()->second);
  }

  // A spawned object with that many units; returns them in component order.
  std::vector<TestUnit*> Spawn(int units) {
    SceneObject& object = world.CreateObject("Unit");
    object.AddComponent<NetworkIdentity>();
    std::vector<TestUnit*> added;
    for (int i = 0; i < units; ++i) added.push_back(&object.AddComponent<TestUnit>());
    server.Spawn(object);
    return added;
  }

  void Step() {
    clock.Advance(0.1);
    world.Step();
  }

  // The network ids of the state messages the observer gets in the next frame.
  std::vector<std::uint32_t> NextStates() {
    observer.Poll();  // what came before
    std::vector<std::uint32_t> ids;
    observer.clientEvents.data = [&ids](std::span<const std::uint8_t> packet, int) {
      double timestamp = 0;
      MessageBatch::Read(packet, timestamp, [&ids](std::span<const std::uint8_t> message) {
        NetworkReader reader(message);
        if (reader.ReadUInt16() == MessageId<EntityStateMessage>) ids.push_back(reader.ReadUInt32());
        return true;
      });
    };
    Step();
    observer.Poll();
    observer.clientEvents.data = nullptr;
    return ids;
  }

  ManualClock clock;
  LoopbackTransport serverTransport;
  LoopbackTransport observer;
  World world{"server", clock};
  NetworkServer& server = world.Get<NetworkServer>();
};

TEST_F(BroadcastOrderTest, ChangedObjectsAreSentInSpawnOrderWhateverOrderTheyChangedIn) {
  struct Case {
    const char* name;
    std::vector<int> changed;  // by place among the four spawned
    int unspawned;             // after it changed; -1 for none
  };
  const Case cases[] = {
      {"in spawn order", {0, 1, 2, 3}, -1},
      {"in reverse", {3, 2, 1, 0}, -1},
      {"shuffled, one unspawned", {2, 0, 3, 1}, 1},
      {"in order, the first unspawned", {0, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TestUnit*> units;
    for (int i = 0; i < 4; ++i) units.push_back(Spawn(1)[0]);
    NextStates();
    std::vector<std::uint32_t> expected;
    for (int place : c.changed) {
      units[static_cast<std::size_t>(place)]->health = 7;
      if (place != c.unspawned) expected.push_back(units[static_cast<std::size_t>(place)]->netId());
    }
    if (c.unspawned >= 0) server.Destroy(units[static_cast<std::size_t>(c.unspawned)]->sceneObject());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NextStates(), expected);
  }
}

TEST_F(BroadcastOrderTest, EveryComponentOfAnObjectIsNumberedAndSentHoweverManyItHas) {
  for (int count : {1, 4, 5, 9}) {
    SCOPED_TRACE(count);
    const std::vector<TestUnit*> units = Spawn(count);
    NextStates();
    const NetworkIdentity& identity = *units[0]->GetComponent<NetworkIdentity>();
    ASSERT_EQ(identity.behaviours().size(), units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
      EXPECT_EQ(identity.behaviours()[i], units[i]);
      EXPECT_EQ(units[i]->componentIndex(), static_cast<int>(i));
    }
    units.back()->health = 7;
    EXPECT_EQ(NextStates(), std::vector<std::uint32_t>{identity.netId()});
    EXPECT_EQ(units.back()->syncVarDirtyBits(), 0u) << "sent, so no longer changed";
  }
}

}  // namespace
}  // namespace engine::nettest
