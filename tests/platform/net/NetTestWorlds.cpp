/*
 * Builds a server world and a number of client worlds that share one clock and talk over loopback
 * transports. ConnectAll brings the clients in, Step moves all worlds on together, and the spawn
 * helpers create units on the server, whose copies ClientCopy finds in a client's world.
 */
#include "NetTestWorlds.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Reflection.h"
#include "platform/net/NetTypes.h"
#include "platform/net/SpawnedObjects.h"

namespace engine::nettest {

// Runs again for every NetTestWorlds, so registering a type twice has to be harmless.
void RegisterTestTypes() {
  RegisterNetTypes();
  Types::Register<TestUnit, NetworkBehaviour>("TestUnit");
  Types::Register<TestSecret, NetworkBehaviour>("TestSecret");
}

namespace {

std::unique_ptr<Template> MakeUnitTemplate() {
  // Has to come before Parse, since the document names its components by their registered types.
  RegisterTestTypes();
  nlohmann::json document = {
      {"name", "Unit"},
      {"components",
       {{{"type", "NetworkIdentity"}, {"assetId", kUnitAssetId.ToString()}},
        {{"type", "TestUnit"}},
        {{"type", "TestSecret"}, {"syncMode", "Owner"}}}},
  };
  return Template::Parse(document, "Unit.json");
}

}  // namespace

NetTestWorlds::NetTestWorlds(int clientCount)
    : unitTemplate_(MakeUnitTemplate()), serverWorld("server", clock) {
  for (int i = 0; i < clientCount; ++i) {
    clientTransports_.push_back(std::make_unique<LoopbackTransport>());
    clientWorlds_.push_back(std::make_unique<World>("client" + std::to_string(i + 1), clock));
    clientWorlds_.back()->Get<NetworkClient>().RegisterPrefab(*unitTemplate_);
  }
}

NetTestWorlds::~NetTestWorlds() {
  // Clients first, so that the server never outlives the worlds it talks to.
  clientWorlds_.clear();
}

// Relies on the server numbering connections from 1 in the order they arrive: client 0 is
// connection 1. Null once the connection has gone.
NetworkConnection* NetTestWorlds::serverConnection(int i) {
  auto found = server().connections().find(i + 1);
  return found == server().connections().end() ? nullptr : found->second.get();
}

void NetTestWorlds::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    clock.Advance(0.1);
    // The server goes first, so what a client sends in one frame is handled by the server in the
    // next.
    serverWorld.Step();
    for (auto& world : clientWorlds_) world->Step();
  }
}

void NetTestWorlds::ConnectAll() {
  server().Listen(serverTransport, "127.0.0.1", kPort);
  for (std::size_t i = 0; i < clientWorlds_.size(); ++i)
    clientWorlds_[i]->Get<NetworkClient>().Connect(*clientTransports_[i], "127.0.0.1", kPort);
  Step(2);
  for (auto& world : clientWorlds_) world->Get<NetworkClient>().Ready();
  Step(2);
}

TestUnit& NetTestWorlds::SpawnUnit(NetworkConnection* owner) {
  SceneObject& unit = serverWorld.Instantiate(*unitTemplate_);
  server().Spawn(unit, owner);
  return *unit.GetComponent<TestUnit>();
}

// Client i must be connected, because its connection is dereferenced here.
TestUnit& NetTestWorlds::AddPlayer(int i) {
  SceneObject& unit = serverWorld.Instantiate(*unitTemplate_);
  server().AddPlayerForConnection(*serverConnection(i), unit);
  return *unit.GetComponent<TestUnit>();
}

NetworkIdentity* NetTestWorlds::ClientCopy(int i, std::uint32_t netId) {
  const SpawnedObjects* spawned = clientWorld(i).Find<SpawnedObjects>();
  return spawned ? spawned->Find(netId) : nullptr;
}

}  // namespace engine::nettest
