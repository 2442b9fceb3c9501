// One server frame of 1,000 players walking: each owner reports its position
// every 0.1 s (the command's body, as the server runs it), the server walks its
// copy there by the mesh and sends position and speed to the observers. Ten
// clients each observe 100 of them; what reaches the first one is counted, per
// second of game time. With the players standing, nothing but the pings goes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/BenchResources.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "net/InterestManagement.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkClient.h"
#include "net/NetworkConnection.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "player/Player.h"
#include "player/movement/NetworkNavMeshAgentRubberbanding2D.h"

namespace kv {
namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kPlayers = 1'000;
constexpr int kClients = 10;
constexpr int kSeenByEach = kPlayers / kClients;
constexpr float kSpacing = 8;
constexpr int kRow = 32;
constexpr float kRadius = 2;

class MovementResources {
 public:
  MovementResources() : folder_("kv-bench-movement") {
    folder_.Write("Templates/Walker", R"({"type": "Template", "components": [
        {"type": "NetworkIdentity", "assetId": "6a7f1c00-0000-4000-8000-000000000011"},
        {"type": "NavMeshAgent2D", "_speed": 3.5},
        {"type": "NetworkNavMeshAgentRubberbanding2D", "agent": ".", "entity": ".", "syncInterval": 0.1},
        {"type": "Player", "agent": ".", "rubberbanding": ".", "syncInterval": 0.1,
         "_speed": {"baseValue": 3.5}},
        {"type": "PlayerSyncToOwner", "syncInterval": 0.1}]})");
    folder_.Open();
    const float side = kSpacing * kRow + 8;
    const nlohmann::json ground = {
        {"type", "Scene"},
        {"objects", nlohmann::json::array()},
        {"navigation",
         {{"agentRadius", 0.3}, {"cellSize", 0.3},
          {"walkable", {{{"center", {side / 2 - 4, side / 2 - 4}}, {"size", {side, side}}}}}}}};
    scene_ = engine::Scene::Parse(ground, "bench-ground.json");
  }
  static const engine::Template& Walker() { return *engine::Resources::Load<engine::Template>("Templates/Walker"); }
  const engine::Scene& ground() const { return *scene_; }

 private:
  bench::BenchFolder folder_;
  std::unique_ptr<engine::Scene> scene_;
};

// Client c observes the players whose index lies in its hundred.
class Hundreds : public engine::InterestManagement {
 public:
  bool OnCheckObserver(const engine::NetworkIdentity& identity, const engine::NetworkConnection& connection) const override {
    const std::string& name = identity.sceneObject().name();
    return std::stoi(name.substr(1)) / kSeenByEach == connection.connectionId() - 1;
  }
};

class MovementWorlds {
 public:
  explicit MovementWorlds(const MovementResources& resources) : server("server", clock) {
    server.LoadScene(resources.ground());
    auto& network = server.Get<engine::NetworkServer>();
    network.interestManagement(std::make_unique<Hundreds>());
    network.Listen(serverTransport, "127.0.0.1", 7777);
    for (int c = 0; c < kClients; ++c) {
      clientTransports.push_back(std::make_unique<engine::LoopbackTransport>());
      clients.push_back(std::make_unique<engine::World>("client" + std::to_string(c), clock));
      clients.back()->LoadScene(resources.ground());
      auto& client = clients.back()->Get<engine::NetworkClient>();
      client.RegisterPrefab(MovementResources::Walker());
      client.Connect(*clientTransports.back(), "127.0.0.1", 7777);
    }
    Frames(2);
    for (auto& client : clients) client->Get<engine::NetworkClient>().Ready();
    Frames(2);
    // What reaches the first client.
    auto& first = *clientTransports.front();
    first.clientEvents.data = [this, inner = first.clientEvents.data](std::span<const std::uint8_t> packet, int channel) {
      received += packet.size();
      inner(packet, channel);
    };
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(kFrame);
      server.Step();
      for (auto& client : clients) client->Step();
    }
  }

  engine::ManualClock clock;
  engine::LoopbackTransport serverTransport;
  std::vector<std::unique_ptr<engine::LoopbackTransport>> clientTransports;
  engine::World server;
  std::vector<std::unique_ptr<engine::World>> clients;
  std::size_t received = 0;
};

// The timed part of a frame: the owners' reports and the server's step. Out of
// line, so that a profiler can count it alone (callgrind --toggle-collect).
template <class Report>
[[gnu::noinline]] void ServerFrame(MovementWorlds& worlds, const Report& report) {
  report();
  worlds.clock.Advance(kFrame);
  worlds.server.Step();
}

void BM_ServerFrameWalkingPlayers(benchmark::State& state) {
  const bool walking = state.range(0) != 0;
  MovementResources resources;
  MovementWorlds worlds(resources);
  std::vector<Player*> players;
  std::vector<engine::Vector2> homes;
  {
    engine::World::Scope scope(worlds.server);
    for (int i = 0; i < kPlayers; ++i) {
      const engine::Vector2 home{static_cast<float>(i % kRow) * kSpacing, static_cast<float>(i / kRow) * kSpacing};
      engine::SceneObject& object = worlds.server.Instantiate(MovementResources::Walker(), {home.x + kRadius, home.y, 0});
      object.name("P" + std::to_string(i));
      worlds.server.Get<engine::NetworkServer>().Spawn(object);
      Player& player = *object.GetComponent<Player>();
      // Full, so that no recovery changes what observers see.
      player.health(player.healthMax());
      player.mana(player.manaMax());
      players.push_back(&player);
      homes.push_back(home);
    }
  }
  // Each owner walks round its home; its reports come every third frame, a third of the players each frame.
  long long frame = 0;
  const auto report = [&] {
    engine::World::Scope scope(worlds.server);
    const double t = static_cast<double>(frame) * kFrame;
    const float angle = walking ? static_cast<float>(t * 3.5 / kRadius) : 0.0f;
    for (int i = static_cast<int>(frame % 3); i < kPlayers; i += 3)
      players[static_cast<std::size_t>(i)]->rubberbanding->CmdMoved(
          homes[static_cast<std::size_t>(i)] + engine::Vector2{std::cos(angle), std::sin(angle)} * kRadius);
    ++frame;
  };
  for (int f = 0; f < 60; ++f) {
    report();
    worlds.Frames(1);
  }
  worlds.received = 0;
  const long long measuredFrom = frame;
  for (auto _ : state) {
    ServerFrame(worlds, report);
    state.PauseTiming();
    for (auto& client : worlds.clients) client->Step();
    state.ResumeTiming();
  }
  const double seconds = static_cast<double>(frame - measuredFrom) * kFrame;
  state.counters["bytesPerSecondToOneClient"] = static_cast<double>(worlds.received) / seconds;
}
BENCHMARK(BM_ServerFrameWalkingPlayers)->Arg(1)->Arg(0)->ArgName("walking")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
