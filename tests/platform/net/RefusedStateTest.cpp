/*
 * Sends client 0 spawns and states that it has to refuse, and makes the server meet values and
 * states it cannot write, then checks that neither leaves half a change behind. The forged bytes
 * come from the real writers: RelabelledPart and PartOf give a valid part of one component, State
 * joins such parts under a mask, and SendToClient0 batches the message, sends it and steps the
 * worlds. What the client holds afterwards is compared with what it held before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Log.h"
#include "net/MessageBatch.h"
#include "net/NetworkMessages.h"
#include "tests/support/NetTestWorlds.h"

namespace engine::nettest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// MakeUnit gives this asset id by default and client 0 registers its spawn handler under it, so a
// unit made in code on the server can appear on client 0. Client 1 has no such handler, which is
// why these units are looked up on client 0.
const Guid kMadeInCode = *Guid::Parse("9d1e2f30-4a5b-4c6d-8e7f-a0b1c2d3e4f5");

// A unit whose state cannot be written while `failing` holds.
class BrittleUnit : public TestUnit {
 public:
  bool failing = false;
  // With `failing` off this writes what a TestUnit writes, so the plain TestUnit that client 0's
  // handler makes can read it.
  bool OnSerialize(NetworkWriter& writer, bool initialState) override {
    if (failing) throw NetworkWriteError("the brittle unit cannot be written");
    return TestUnit::OnSerialize(writer, initialState);
  }
};

// Bytes a server that breaks the rules could send to client 0, and the objects
// such bytes are aimed at: units made in code, on the server and by client 0's
// spawn handler, or placed in a scene.
class RefusedStateTest : public testing::Test {
 protected:
  void SetUp() override {
    net.ConnectAll();
    // The second function is how the client gives an object back. It records the object and does
    // not destroy it, so a test can count the calls.
    net.client(0).RegisterSpawnHandler(
        kMadeInCode,
        [this](const SpawnMessage&) { return &MakeUnit<TestUnit>(net.clientWorld(0), 0, Guid{}).sceneObject(); },
        [this](SceneObject& object) { unspawned.push_back(&object); });
  }

  // A nonzero scene id makes a placed object, whose asset id is then left unset. Both ids are in
  // place before the caller can spawn the object.
  template <class Unit>
  static Unit& MakeUnit(World& world, std::uint64_t sceneId = 0, const Guid& assetId = kMadeInCode) {
    SceneObject& object = world.CreateObject("Made");
    NetworkIdentity& identity = object.AddComponent<NetworkIdentity>();
    if (sceneId == 0) identity.assetId(assetId);
    identity.sceneId(sceneId);
    return object.AddComponent<Unit>();
  }

  // Goes straight to the transport, past the server's own bookkeeping. Connection ids start at 1,
  // so 1 is client 0.
  template <NetworkMessage T>
  void SendToClient0(const T& message) {
    NetworkWriter bytes;
    WriteMessage(bytes, message);
    NetworkWriter packet;
    MessageBatch::Begin(packet);
    MessageBatch::Append(packet, bytes.bytes());
    net.serverTransport.ServerSend(1, packet.bytes());
    net.Step();
  }

  // An object's state: the mask of its components, then each part behind its size.
  static Bytes State(const std::vector<std::pair<int, Bytes>>& parts) {
    // Parts at indexes 0 and 1 give the mask 1 | 2 = 3. The one is widened to 64 bits before the
    // shift, so that an index above 31 is still defined.
    std::uint64_t mask = 0;
    for (const auto& [index, part] : parts) mask |= std::uint64_t{1} << index;
    NetworkWriter state;
    state.WriteVarUInt(mask);
    for (const auto& [index, part] : parts) {
      state.WriteVarUInt(part.size());
      state.WriteBytes(part);
    }
    return {state.bytes().begin(), state.bytes().end()};
  }
  // The unit's part of a state in which its label is new.
  Bytes RelabelledPart(const std::string& label, bool initialState) {
    return PartOf([&](TestUnit& unit) { unit.label = label; }, initialState);
  }
  // The part of a state of a unit that `change` made from a new one.
  template <class Change>
  Bytes PartOf(Change change, bool initialState) {
    // The scratch unit is not spawned and is gone before the worlds step again, so its change
    // travels just in the bytes copied out here.
    TestUnit& scratch = MakeUnit<TestUnit>(net.serverWorld);
    change(scratch);
    NetworkWriter part;
    scratch.OnSerialize(part, initialState);
    net.serverWorld.DestroyImmediate(scratch.sceneObject());
    return {part.bytes().begin(), part.bytes().end()};
  }
  static const inline Bytes kCutShort = {0x01, 0x02, 0x03};

  static SpawnMessage Spawn(std::uint32_t netId, const Bytes& payload) {
    SpawnMessage message;
    message.netId = netId;
    message.assetId = kUnitAssetId;
    message.payload = payload;
    return message;
  }

  NetTestWorlds net;
  std::vector<SceneObject*> unspawned;
};

TEST_F(RefusedStateTest, AStateWithOneBadComponentChangesNoComponent) {
  TestUnit& unit = net.SpawnUnit(net.serverConnection(0));
  unit.label = "kept";
  net.Step();
  LogCapture log;
  // The valid part comes first: a client that applied parts as it read them would already show
  // "changed" when the second part fails.
  const Bytes state = State({{0, RelabelledPart("changed", false)}, {1, kCutShort}});
  SendToClient0(EntityStateMessage{unit.netId(), state});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused EntityStateMessage"));
  EXPECT_EQ(net.ClientComponent<TestUnit>(0, unit.netId())->label.get(), "kept");
}

TEST_F(RefusedStateTest, ARefusedRespawnLeavesTheObjectWhereAndWhoseItWas) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step();
  const Bytes state = State({{0, RelabelledPart("changed", true)}, {1, kCutShort}});
  // The client already has a copy under this network id, so the message would update it. Owner,
  // local player and position must wait until the payload has been read as a whole, or a refusal
  // would leave them changed.
  SpawnMessage respawn = Spawn(unit.netId(), state);
  respawn.isOwner = true;
  respawn.isLocalPlayer = true;
  respawn.position = {5, 5, 0};
  SendToClient0(respawn);
  NetworkIdentity* copy = net.ClientCopy(0, unit.netId());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().localPosition(), Vector3{});
  EXPECT_FALSE(copy->hasAuthority());
  EXPECT_FALSE(copy->isLocalPlayer());
  EXPECT_EQ(net.client(0).localPlayer(), nullptr);
  EXPECT_EQ(copy->GetComponent<TestUnit>()->label.get(), "new");
}

// What a refused respawn read for a collection is not applied with the next
// change of that collection.
TEST_F(RefusedStateTest, ARefusedRespawnLeavesNothingForTheNextChange) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step();
  // The refused state holds {1, 2, 3}, and Add(7) then travels as an ordinary change. Items kept
  // from the refused read would show up beside the 7.
  const Bytes whole = PartOf([](TestUnit& made) { for (int item : {1, 2, 3}) made.items.Add(item); }, true);
  SendToClient0(Spawn(unit.netId(), State({{0, whole}, {1, kCutShort}})));
  unit.items.Add(7);
  net.Step();
  EXPECT_EQ(net.ClientComponent<TestUnit>(0, unit.netId())->items.items(), (std::vector<std::int32_t>{7}));
}

TEST_F(RefusedStateTest, ARefusedSpawnOfAPlacedObjectLeavesItForTheRightSpawn) {
  // Scene id 42 ties the client's placed unit to the server's original below. Had the refused
  // spawn claimed the placed unit for id 500 or destroyed it, the right spawn could not end in
  // this same object.
  const Ref<TestUnit> placed(MakeUnit<TestUnit>(net.clientWorld(0), 42));
  SpawnMessage forged = Spawn(500, kCutShort);
  forged.sceneId = 42;
  SendToClient0(forged);
  EXPECT_EQ(net.ClientCopy(0, 500), nullptr);
  ASSERT_TRUE(placed);
  TestUnit& original = MakeUnit<TestUnit>(net.serverWorld, 42);
  original.label = "placed";
  net.server().Spawn(original.sceneObject());
  net.Step();
  EXPECT_EQ(net.ClientComponent<TestUnit>(0, original.netId()), placed.get());
  EXPECT_EQ(placed->label.get(), "placed");
}

TEST_F(RefusedStateTest, ARefusedSpawnGivesWhatAHandlerMadeBackToIt) {
  SpawnMessage forged = Spawn(500, kCutShort);
  forged.assetId = kMadeInCode;
  SendToClient0(forged);
  EXPECT_EQ(net.ClientCopy(0, 500), nullptr);
  ASSERT_EQ(unspawned.size(), 1u);
  net.Step();
  EXPECT_TRUE(Ref<SceneObject>(unspawned[0]));  // the handler keeps it
}

TEST_F(RefusedStateTest, AnOverlongTextIsRefusedAtTheVariableAndTheOtherChangesTravel) {
  TestUnit& unit = net.SpawnUnit(nullptr);
  net.Step();
  LogCapture log;
  // The label is refused alone: it keeps "new", while the health set in the same frame still goes
  // out.
  unit.label = std::string(40000, 'x');
  unit.health = 50;
  net.Step();
  EXPECT_TRUE(unit.label.get() == "new");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "40000 bytes"));
  EXPECT_EQ(net.ClientComponent<TestUnit>(0, unit.netId())->health.get(), 50);
  // A connection that comes to observe it now gets the whole state.
  net.server().SetClientNotReady(*net.serverConnection(1));
  net.server().SetClientReady(*net.serverConnection(1));
  net.Step();
  EXPECT_EQ(net.ClientComponent<TestUnit>(1, unit.netId())->health.get(), 50);
}

TEST_F(RefusedStateTest, AStateThatFailsToWriteKeepsItsChangesAndIsLoggedOnce) {
  BrittleUnit& unit = MakeUnit<BrittleUnit>(net.serverWorld);
  net.server().Spawn(unit.sceneObject());
  net.Step();
  LogCapture log;
  unit.failing = true;
  unit.health = 50;
  // Three frames fail but one error is logged. The health change stays pending meanwhile, so
  // client 0 still shows 100; once `failing` is off, 50 arrives without another write to health.
  net.Step(3);
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot be written"), 1u);
  TestUnit* copy = net.ClientComponent<TestUnit>(0, unit.netId());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->health.get(), 100);
  unit.failing = false;
  net.Step();
  EXPECT_EQ(copy->health.get(), 50);
}

}  // namespace
}  // namespace engine::nettest
