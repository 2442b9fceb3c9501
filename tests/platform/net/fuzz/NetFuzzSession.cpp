/*
 * Feeds arbitrary bytes into a connected server and client and checks that they keep running. A
 * session connects and spawns its units first; Feed then hands a packet to one side's transport,
 * steps the worlds, and changes the owned unit so that ordinary replication runs after the bad
 * input. Bytes meant for a reader bypass the transports and go through ReadEverything.
 * RecordSamples builds separate worlds and listens in on both directions to collect well-formed
 * packets.
 */
#include "NetFuzzSession.h"

#include <exception>
#include <optional>
#include <string>

#include "net/NetworkReader.h"
#include "net/SpawnedObjects.h"

namespace engine::nettest {

NetFuzzSession::NetFuzzSession() {
  net_.ConnectAll();
  owned_ = &net_.SpawnUnit(net_.serverConnection(0));
  free_ = &net_.SpawnUnit(nullptr);
  owned_->items.Add(1);
  net_.Step();
}

void NetFuzzSession::Feed(Target target, std::span<const std::uint8_t> packet) {
  switch (target) {
    case ToServer: net_.clientTransport(0).ClientSend(packet); break;
    case ToClient: net_.serverTransport.ServerSend(1, packet); break;
    // No packet entered the worlds on this path, so it returns without stepping them.
    default: ReadEverything(packet, net_.clientWorld(0).Find<SpawnedObjects>()); return;
  }
  net_.Step(2);
  // The objects still answer as they should.
  owned_->health = owned_->health - 1;
  owned_->items.Add(2);
  net_.Step();
}

namespace {

struct Sample {
  std::int32_t id = 0;
  NullableString name;
  std::vector<float> values;
  NETWORK_FIELDS(id, name, values)
};

}  // namespace

void NetFuzzSession::ReadEverything(std::span<const std::uint8_t> bytes, const SpawnedObjects* spawned) {
  NetworkReader reader(bytes, spawned);
  try {
    while (reader.remaining() > 0) {
      // One byte picks the next read: 31 % 12 = 7 reads a vector of Sample, and 11 falls to the
      // default. Taking that byte also moves the reader on in each turn, so the loop ends.
      switch (reader.ReadByte() % 12) {
        case 0: reader.ReadString(); break;
        case 1: reader.Read<std::vector<std::int32_t>>(); break;
        case 2: reader.Read<std::optional<std::vector<std::string>>>(); break;
        case 3: reader.ReadBytesAndSize(); break;
        case 4: reader.ReadVarUInt(); break;
        case 5: reader.Read<Guid>(); break;
        case 6: reader.Read<Sample>(); break;
        case 7: reader.Read<std::vector<Sample>>(); break;
        case 8: reader.Read<NetworkIdentity*>(); break;
        case 9: reader.Read<Quaternion>(); break;
        case 10: reader.Read<std::vector<std::uint8_t>>(); break;
        default: reader.ReadDouble(); break;
      }
    }
  } catch (const EndOfDataError&) {
    // Refused: what a reader must do with such bytes.
  }
}

std::vector<std::pair<NetFuzzSession::Target, std::vector<std::uint8_t>>> NetFuzzSession::RecordSamples() {
  std::vector<std::pair<Target, std::vector<std::uint8_t>>> samples;
  NetTestWorlds net(1);
  net.ConnectAll();
  // The handler is saved so that the wrapper can pass each packet on; otherwise packets would be
  // recorded but not handled. Wrapping after ConnectAll keeps the packets of connecting out of the
  // samples.
  auto toServer = net.serverTransport.serverEvents.data;
  net.serverTransport.serverEvents.data = [&samples, toServer](int id, std::span<const std::uint8_t> p, int c) {
    samples.emplace_back(ToServer, std::vector<std::uint8_t>(p.begin(), p.end()));
    toServer(id, p, c);
  };
  auto toClient = net.clientTransport(0).clientEvents.data;
  net.clientTransport(0).clientEvents.data = [&samples, toClient](std::span<const std::uint8_t> p, int c) {
    samples.emplace_back(ToClient, std::vector<std::uint8_t>(p.begin(), p.end()));
    toClient(p, c);
  };
  TestUnit& owned = net.SpawnUnit(net.serverConnection(0));
  TestUnit& free = net.SpawnUnit(nullptr);
  owned.items.Add(1);
  net.Step();
  owned.label = "renamed";
  // The list has one item until this insert, so index 1 in the Set below depends on it.
  owned.items.Insert(0, 5);
  owned.items.Set(1, 9);
  free.health = 10;
  TestUnit::rpcFlash.Send(owned, std::string("flash"));
  TestUnit::targetNotice.Send(owned, 3);
  net.Step();
  TestUnit& copy = *net.ClientComponent<TestUnit>(0, owned.netId());
  TestUnit::cmdDamage.Send(copy, 4);
  TestUnit::cmdPoke.Send(*net.ClientComponent<TestUnit>(0, free.netId()), std::string("poke"));
  owned.items.RemoveAt(0);
  owned.items.Clear();
  net.Step(2);
  owned.netIdentity().Hide();
  net.server().Destroy(free.sceneObject());
  net.Step(2);
  return samples;
}

}  // namespace engine::nettest
