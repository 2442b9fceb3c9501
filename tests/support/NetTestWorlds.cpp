/*
 * Runs a server and its clients in one process for network tests, all on a clock that moves only
 * when a test steps it. The constructor builds the transports and worlds but connects nothing.
 * ConnectAll comes next, and only then can a unit be given to a client as its player. Objects are
 * made on the server from one shared template, and tests then look up each client's copy by its
 * network id.
 */
#include "tests/support/NetTestWorlds.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/assets/Reflection.h"
#include "net/NetTypes.h"
#include "net/SpawnedObjects.h"

namespace engine::nettest {

void RegisterTestTypes() {
  RegisterNetTypes();
  Types::Register<TestUnit, NetworkBehaviour>("TestUnit");
  Types::Register<TestSecret, NetworkBehaviour>("TestSecret");
}

namespace {

std::unique_ptr<Template> MakeUnitTemplate() {
  // The types are registered before parsing because the template names its components by their
  // registered names.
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

// Members are initialized in the order the header declares them, so serverTransport can refer to
// the object that serverTransport_ already owns.
NetTestWorlds::NetTestWorlds(int clientCount, TestTransports transports)
    : transports_(std::move(transports)),
      serverTransport_(transports_.server()),
      serverTransport(*serverTransport_),
      unitTemplate_(MakeUnitTemplate()),
      serverWorld("server", clock) {
  for (int i = 0; i < clientCount; ++i) {
    clientTransports_.push_back(transports_.client(i));
    clientWorlds_.push_back(std::make_unique<World>("client" + std::to_string(i + 1), clock));
    // Each client needs the template under its asset id to build its own copy of a unit that the
    // server spawns.
    clientWorlds_.back()->Get<NetworkClient>().RegisterPrefab(*unitTemplate_);
  }
}

NetTestWorlds::~NetTestWorlds() {
  // Clients first, so that the server never outlives the worlds it talks to.
  clientWorlds_.clear();
}

NetworkConnection* NetTestWorlds::serverConnection(int i) {
  // Connection ids start at 1 and client indices at 0, so client 0 is connection 1.
  auto found = server().connections().find(i + 1);
  return found == server().connections().end() ? nullptr : found->second.get();
}

void NetTestWorlds::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    // The shared clock moves once per frame, before any world steps, so all worlds see the same
    // time within a frame.
    clock.Advance(0.1);
    serverWorld.Step();
    for (auto& world : clientWorlds_) world->Step();
  }
}

bool NetTestWorlds::StepUntil(const std::function<bool()>& done) {
  // The deadline uses real time, as the manual clock would reach 20 seconds after just 200 steps.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

bool NetTestWorlds::ConnectAll() {
  if (!server().Listen(serverTransport, "127.0.0.1", transports_.listenPort)) return false;
  // The port is asked for after Listen, when a transport that picks its own port knows it.
  const std::uint16_t port = transports_.dialPort(serverTransport);
  const int count = static_cast<int>(clientWorlds_.size());
  for (int i = 0; i < count; ++i) {
    client(i).Connect(clientTransport(i), "127.0.0.1", port);
    // One at a time, so that the server numbers them in this order.
    if (!StepUntil([&] { return client(i).isConnected() && serverConnection(i) != nullptr; })) return false;
  }
  for (int i = 0; i < count; ++i) client(i).Ready();
  return StepUntil([&] {
    for (int i = 0; i < count; ++i)
      if (!serverConnection(i)->isReady()) return false;
    return true;
  });
}

TestUnit& NetTestWorlds::SpawnUnit(NetworkConnection* owner) {
  SceneObject& unit = serverWorld.Instantiate(*unitTemplate_);
  server().Spawn(unit, owner);
  return *unit.GetComponent<TestUnit>();
}

TestUnit& NetTestWorlds::AddPlayer(int i) {
  SceneObject& unit = serverWorld.Instantiate(*unitTemplate_);
  // The connection is dereferenced unchecked, so client i must be connected before this is called.
  server().AddPlayerForConnection(*serverConnection(i), unit);
  return *unit.GetComponent<TestUnit>();
}

NetworkIdentity* NetTestWorlds::ClientCopy(int i, std::uint32_t netId) {
  const SpawnedObjects* spawned = clientWorld(i).Find<SpawnedObjects>();
  return spawned ? spawned->Find(netId) : nullptr;
}

}  // namespace engine::nettest
