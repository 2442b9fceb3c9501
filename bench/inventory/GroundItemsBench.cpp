// One server frame with many items lying on the ground, decay on, as the
// shipped drop template makes them; a client over loopback observes them all.
// The client runs in this process only to observe: stepped after every server
// frame it pushes the server's data out of the caches, which a server process of
// its own never sees, so the second figure steps it once a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/GameTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "inventory/ground/ItemDrop.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkClient.h"
#include "net/NetworkServer.h"

namespace kv {
namespace {

constexpr double kFrame = 1.0 / 30;

void BM_ServerFrameGroundItemsWithDecay(benchmark::State& state) {
  RegisterGameTypes();
  engine::Resources::SetRoot(KV_RESOURCES_DIR);
  const auto* prototype = engine::Resources::Load<engine::Template>("Templates/Item");
  engine::ManualClock clock;
  engine::LoopbackTransport serverTransport, clientTransport;
  engine::World server("server", clock), client("client", clock);
  const auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(kFrame);
      server.Step();
      client.Step();
    }
  };
  client.Get<engine::NetworkClient>().RegisterPrefab(*prototype);
  server.Get<engine::NetworkServer>().Listen(serverTransport, "127.0.0.1", 7777);
  client.Get<engine::NetworkClient>().Connect(clientTransport, "127.0.0.1", 7777);
  frames(2);
  client.Get<engine::NetworkClient>().Ready();
  frames(2);
  const int count = static_cast<int>(state.range(0));
  // Dropped over a second, as players and monsters would, so each frame has its share of decay steps.
  for (int i = 0; i < count; ++i) {
    const engine::Vector3 at{static_cast<float>(i % 100), static_cast<float>(i / 100), 0};
    engine::SceneObject& object = server.Instantiate(*prototype, at);
    object.name("Wolf Pelt");
    auto& drop = *object.GetComponent<ItemDrop>();
    drop.amount = 1;
    drop.endingPoint = engine::Vector2{at.x, at.y};
    drop.decayTime = 1e6f;
    server.Get<engine::NetworkServer>().Spawn(object);
    if (i % (count / 30 + 1) == 0) frames(1);
  }
  frames(60);
  const int clientEvery = static_cast<int>(state.range(1));
  int frame = 0;
  double worst = 0;
  for (auto _ : state) {
    clock.Advance(kFrame);
    const auto start = std::chrono::steady_clock::now();
    server.Step();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (++frame % clientEvery != 0) continue;
    state.PauseTiming();
    client.Step();
    state.ResumeTiming();
  }
  state.counters["worst_frame_ms"] = worst;
  engine::Resources::SetRoot({});
}
BENCHMARK(BM_ServerFrameGroundItemsWithDecay)
    ->ArgNames({"drops", "clientEvery"})
    ->Args({10'000, 1})
    ->Args({10'000, 30})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
