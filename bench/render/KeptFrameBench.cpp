// A frame kept by the screen blender, character-sized copies after a clear or
// over what lies there, drawn band by band into a 1280x720 offscreen window: by
// the caller alone and with helper threads, from a few copies (where waking them
// may cost more than it saves) to a crowded screen.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "bench/render/SoftPicture.h"
#include "render/textures/ScreenBlender.h"
#include "render/textures/SpriteRuns.h"
#include "render/window/Window.h"

namespace engine {
namespace {

constexpr int kPictures = 50;

void BM_KeptFrame(benchmark::State& state) {
  const auto helpers = static_cast<unsigned>(state.range(0));
  const auto copies = static_cast<int>(state.range(1));
  const bool cleared = state.range(2) != 0;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  Window window;
  if (!window.Open({"bench", 1280, 720, false})) std::abort();
  std::mt19937 random(5);
  std::vector<SpriteRuns> runs;
  for (int k = 0; k < kPictures; ++k)
    runs.emplace_back(bench::SoftPicture(random).data(), bench::kSoftWidth, bench::kSoftHeight, bench::kSoftWidth);
  ScreenBlender blender(window.renderer(), helpers);
  for (auto _ : state) {
    blender.Hold();
    if (cleared && !blender.Clear({40, 60, 90, 255})) std::abort();
    for (int i = 0; i < copies; ++i)
      blender.Blend(runs[i % kPictures], (i * 37) % 1250, (i * 53) % 690, {255, 255, 255, 255});
    blender.Release();
  }
}
BENCHMARK(BM_KeptFrame)
    ->ArgNames({"helpers", "copies", "cleared"})
    ->ArgsProduct({{0, 3}, {4, 16, 40, 100, 2000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
