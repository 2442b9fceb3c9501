// A frame kept by the screen blender, character-sized copies after a clear or
// over what lies there, drawn band by band into a 1280x720 offscreen window: by
// the caller alone and with helper threads, from a few copies (where waking them
// may cost more than it saves) to a crowded screen. The clear's colour changes
// from frame to frame, so that every band is drawn; the same frame again, whose
// bands are left as they are, is timed apart.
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

void Frames(benchmark::State& state, unsigned helpers, int copies, bool cleared, bool same) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  Window window;
  if (!window.Open({"bench", 1280, 720, false})) std::abort();
  std::mt19937 random(5);
  std::vector<SpriteRuns> runs;
  for (int k = 0; k < kPictures; ++k)
    runs.emplace_back(bench::SoftPicture(random).data(), bench::kSoftWidth, bench::kSoftHeight, bench::kSoftWidth);
  ScreenBlender blender(window.renderer(), helpers);
  Uint8 shade = 60;
  for (auto _ : state) {
    blender.Hold();
    if (!same) shade ^= 1;
    if (cleared && !blender.Clear({40, shade, 90, 255})) std::abort();
    for (int i = 0; i < copies; ++i)
      blender.Blend(runs[i % kPictures], (i * 37) % 1250, (i * 53) % 690, {255, 255, 255, 255});
    blender.Release();
  }
}

void BM_KeptFrame(benchmark::State& state) {
  Frames(state, static_cast<unsigned>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0, false);
}
BENCHMARK(BM_KeptFrame)
    ->ArgNames({"helpers", "copies", "cleared"})
    ->ArgsProduct({{0, 3}, {4, 16, 40, 100, 2000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same cleared frame again: what telling it from the last costs.
void BM_SameKeptFrame(benchmark::State& state) { Frames(state, 0, static_cast<int>(state.range(0)), true, true); }
BENCHMARK(BM_SameKeptFrame)->ArgName("copies")->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
