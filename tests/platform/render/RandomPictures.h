#pragma once

#include <SDL.h>

#include <cstring>
#include <random>
#include <vector>

#include "render/textures/SpriteRuns.h"
#include "render/textures/TextureCache.h"

namespace engine::test {

// Pictures with clear stretches shorter and longer than the ones a run spans,
// with every kind of alpha, the colour bytes of clear pixels not zero; every
// third has only opaque and clear pixels, which the plain blend takes whole.
inline std::vector<SpriteRuns> Pictures(std::mt19937& random, std::vector<SDL_Point>& sizes) {
  std::vector<SpriteRuns> pictures;
  for (int k = 0; k < 12; ++k) {
    const bool sharp = k % 3 == 0;
    const int width = 1 + static_cast<int>(random() % 40), height = 1 + static_cast<int>(random() % 30);
    std::vector<Uint32> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
      int stretch = 0;
      bool clear = false;
      for (int x = 0; x < width; ++x) {
        if (stretch-- <= 0) {
          clear = random() % 2 == 0;
          stretch = static_cast<int>(random() % 14);
        }
        const Uint32 kind = random() % 4;
        const Uint32 alpha = clear ? 0 : kind == 0 || sharp ? 255 : kind == 1 ? 1 + random() % 254 : random() % 256;
        pixels[static_cast<std::size_t>(y * width + x)] = alpha << 24 | (random() & 0xFFFFFF);
      }
    }
    pictures.emplace_back(pixels.data(), width, height, width);
    sizes.push_back({width, height});
  }
  return pictures;
}

inline SurfacePtr Noise(std::mt19937& random, int width, int height) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  for (int i = 0; i < surface->pitch / 4 * height; ++i) pixels[i] = static_cast<Uint32>(random());
  return surface;
}

// Every byte of the two alike, the unused top byte included.
inline bool Same(const SDL_Surface& a, const SDL_Surface& b) {
  return a.h == b.h && a.pitch == b.pitch && std::memcmp(a.pixels, b.pixels, static_cast<std::size_t>(a.pitch * a.h)) == 0;
}

}  // namespace engine::test
