// One server frame of many players under the stand-in's state machine: each
// with two buffs and its recovery ticks, a tenth of them casting at a partner
// without pause (the skill asked for again as soon as a cast ends, as its
// client would). A client over loopback observes every one of them, so the
// server runs their frame and sends what changes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/BenchResources.h"
#include "core/skills/BuffSkill.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkClient.h"
#include "net/NetworkServer.h"
#include "player/Player.h"
#include "server/StandInServer.h"

namespace kv {
namespace {

constexpr double kFrame = 1.0 / 30;

using bench::Definition;

// A resources folder with the definitions and the template the frames need.
class BenchResources {
 public:
  BenchResources() : folder_("kv-bench-player") {
    folder_.Write("Skills/Strike", R"({"type": "BenchStrike", "castTime": {"baseValue": 0.5}})");
    const nlohmann::json hero = {
        {"type", "Template"},
        {"components",
         {{{"type", "NetworkIdentity"}, {"assetId", "6a7f1c00-0000-4000-8000-000000000003"}},
          {{"type", "Player"}, {"syncInterval", 0}},
          {{"type", "PlayerSyncToOwner"}, {"syncInterval", 0}}}},
    };
    folder_.Write("Templates/Hero", hero.dump());
    folder_.Open();
  }
  static const engine::Template& Hero() { return *engine::Resources::Load<engine::Template>("Templates/Hero"); }

 private:
  bench::BenchFolder folder_;
};

class BenchWorlds {
 public:
  BenchWorlds() : server("server", clock), client("client", clock) {
    StandInServer::InstallIn(server);
    client.Get<engine::NetworkClient>().RegisterPrefab(BenchResources::Hero());
    server.Get<engine::NetworkServer>().Listen(serverTransport, "127.0.0.1", 7777);
    client.Get<engine::NetworkClient>().Connect(clientTransport, "127.0.0.1", 7777);
    Frames(2);
    client.Get<engine::NetworkClient>().Ready();
    Frames(2);
  }
  Player& Spawn(int i) {
    engine::SceneObject& object = server.Instantiate(BenchResources::Hero());
    object.name("Hero" + std::to_string(i));
    server.Get<engine::NetworkServer>().Spawn(object);
    return *object.GetComponent<Player>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(kFrame);
      server.Step();
      client.Step();
    }
  }

  engine::ManualClock clock;
  engine::LoopbackTransport serverTransport;
  engine::LoopbackTransport clientTransport;
  engine::World server;
  engine::World client;
};

void BM_ServerFramePlayers(benchmark::State& state) {
  BenchResources resources;
  BenchWorlds worlds;
  const int count = static_cast<int>(state.range(0));
  const int casting = static_cast<int>(state.range(1));
  const auto& might = dynamic_cast<const BuffSkill&>(Definition("Might"));
  const auto& swift = dynamic_cast<const BuffSkill&>(Definition("Swift"));
  std::vector<Player*> players;
  for (int i = 0; i < count; ++i) {
    Player& player = worlds.Spawn(i);
    player._healthMax = {1'000'000'000, 0};
    player.health(1'000'000'000);
    player.AddOrRefreshBuff(Buff(0u, might, 1, 0));
    player.AddOrRefreshBuff(Buff(0u, swift, 1, 0));
    Skill strike(&Definition("Strike"), 0);
    strike.level = 1;
    player.skills.Add(strike);
    players.push_back(&player);
  }
  // In pairs, each at the other.
  for (int i = 0; i + 1 < casting; i += 2) {
    players[i]->target(players[i + 1]);
    players[i + 1]->target(players[i]);
  }
  const auto askAgain = [&] {
    for (int i = 0; i < casting; ++i)
      if (players[i]->currentSkill == -1) players[i]->CmdUseSkill(0, {0, -1});
  };
  for (int f = 0; f < 30; ++f) {  // the recovery ticks are running
    askAgain();
    worlds.Frames(1);
  }
  // That the casters do cast: how many are at it in a frame, on average.
  std::int64_t castingFrames = 0;
  for (auto _ : state) {
    askAgain();
    worlds.clock.Advance(kFrame);
    worlds.server.Step();
    state.PauseTiming();
    for (int i = 0; i < casting; ++i) castingFrames += players[i]->state() == "CASTING";
    worlds.client.Step();
    state.ResumeTiming();
  }
  state.counters["casting"] = benchmark::Counter(static_cast<double>(castingFrames), benchmark::Counter::kAvgIterations);
  state.counters["player"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ServerFramePlayers)->Args({1'000, 100})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
