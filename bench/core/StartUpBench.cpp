// A server run's start before it listens: the types registered, every data asset
// of the resources folder loaded, and the world's two scenes (the world and the
// ground, whose navigation mesh is baked as it loads) in a new world. Each run
// starts from a forgotten folder; the counters give each step's share.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/GameTypes.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace kv {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_ServerStartUp(benchmark::State& state) {
  double types = 0;
  double resources = 0;
  double scenes = 0;
  for (auto _ : state) {
    const Clock::time_point begin = Clock::now();
    RegisterGameTypes();
    const Clock::time_point registered = Clock::now();
    engine::Resources::SetRoot(KV_RESOURCES_DIR);
    benchmark::DoNotOptimize(LoadGameResources());
    const Clock::time_point loaded = Clock::now();
    {
      engine::ManualClock clock;
      engine::World world("server", clock);
      engine::World::Scope scope(world);
      for (const char* path : {"Scenes/World", "Scenes/Ground"})
        world.LoadScene(*engine::Resources::Load<engine::Scene>(path));
      scenes += Milliseconds(Clock::now() - loaded);
    }
    types += Milliseconds(registered - begin);
    resources += Milliseconds(loaded - registered);
  }
  const auto perRun = [&](double total) { return total / static_cast<double>(state.iterations()); };
  state.counters["types_ms"] = perRun(types);
  state.counters["resources_ms"] = perRun(resources);
  state.counters["scenes_ms"] = perRun(scenes);
}
BENCHMARK(BM_ServerStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
