// 1:1 blended copies of character-sized pictures with a soft edge into a
// 1280x720 XRGB surface: SDL's software renderer against our runs of pixels,
// plain and tinted.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/render/SoftPicture.h"
#include "render/textures/SpriteRuns.h"
#include "render/textures/TextureCache.h"

namespace engine {
namespace {

constexpr int kWidth = bench::kSoftWidth, kHeight = bench::kSoftHeight, kPictures = 50, kCopies = 2000;

void BM_BlendCopies(benchmark::State& state) {
  const bool ours = state.range(0) != 0;
  // White leaves the colours as they are, so the untinted case still goes through the same calls.
  const SDL_Color mod = state.range(1) ? SDL_Color{200, 150, 255, 255} : SDL_Color{255, 255, 255, 255};
  // Must precede the renderer's creation. Copies may then wait in a queue, which is why each
  // iteration ends with a flush inside the timed loop.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888));
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
  // The fixed seed gives every case the same pictures.
  std::mt19937 random(3);
  std::vector<SpriteRuns> runs;
  std::vector<TexturePtr> textures;
  for (int k = 0; k < kPictures; ++k) {
    const std::vector<Uint32> pixels = bench::SoftPicture(random);
    runs.emplace_back(pixels.data(), kWidth, kHeight, kWidth);
    textures.emplace_back(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight));
    // SDL takes the row length in bytes: 24 pixels of 4 bytes make 96.
    SDL_UpdateTexture(textures.back().get(), nullptr, pixels.data(), kWidth * 4);
    SDL_SetTextureBlendMode(textures.back().get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(textures.back().get(), mod.r, mod.g, mod.b);
  }
  for (auto _ : state) {
    for (int i = 0; i < kCopies; ++i) {
      // Scatters the copies in a repeatable pattern: copy 34 lands at x 1258 % 1250 = 8, y 1802 %
      // 690 = 422. At y 689 the last of the 32 rows falls just below the target.
      const int x = (i * 37) % 1250, y = (i * 53) % 690;
      if (ours) {
        runs[i % kPictures].Blend(*target, {0, 0, 1280, 720}, x, y, mod);
      } else {
        const SDL_Rect at{x, y, kWidth, kHeight};
        SDL_RenderCopy(renderer, textures[i % kPictures].get(), nullptr, &at);
      }
    }
    SDL_RenderFlush(renderer);
  }
  // Destroying an SDL renderer also frees its textures, so the owning pointers must let go of them
  // first.
  textures.clear();
  SDL_DestroyRenderer(renderer);
}
BENCHMARK(BM_BlendCopies)->ArgNames({"ours", "tinted"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
