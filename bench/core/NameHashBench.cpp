#include <benchmark/benchmark.h>

#include <string>

#include "core/support/Extensions.h"

namespace {

// Definition names are hashed on every dictionary lookup; a typical one is about 20 characters.
void BM_GetStableHashCode(benchmark::State& state) {
  std::string name = "Legendary Sword Fire";
  for (auto _ : state) {
    benchmark::DoNotOptimize(name.data());
    benchmark::DoNotOptimize(kv::Extensions::GetStableHashCode(name));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(name.size()));
}
BENCHMARK(BM_GetStableHashCode);

}  // namespace
