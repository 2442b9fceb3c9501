#include <benchmark/benchmark.h>

#include "bench/render/BenchWorld.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Scene.h"

namespace engine::bench {
namespace {

// 10,000 frames of the sample scene, drawn whole: resident memory after the
// first frames and at the end.
void BM_SampleSceneMemory(benchmark::State& state) {
  BenchWorld bench;
  bench.world().LoadScene(*Resources::Load<Scene>("Scenes/Sample"));
  auto frame = [&] {
    bench.Step();
    bench.Submit();
    bench.Flush();
  };
  for (int i = 0; i < 10; ++i) frame();
  long start = ResidentKilobytes();
  for (auto _ : state)
    for (int i = 0; i < 10000; ++i) frame();
  state.counters["rss_start_kb"] = static_cast<double>(start);
  state.counters["rss_end_kb"] = static_cast<double>(ResidentKilobytes());
}
BENCHMARK(BM_SampleSceneMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace engine::bench
