#pragma once

#include <SDL.h>

#include <random>
#include <vector>

namespace engine::bench {

// A character-sized picture: an opaque oval of random colours with a half-clear
// rim, clear around it; ARGB, `kSoftWidth` pixels a row.
constexpr int kSoftWidth = 24, kSoftHeight = 32;
inline std::vector<Uint32> SoftPicture(std::mt19937& random) {
  std::vector<Uint32> pixels(kSoftWidth * kSoftHeight);
  for (int y = 0; y < kSoftHeight; ++y)
    for (int x = 0; x < kSoftWidth; ++x) {
      const int distance = (x - 12) * (x - 12) + (y - 16) * (y - 16);
      const Uint32 alpha = distance < 120 ? 255 : distance < 150 ? 128 : 0;
      pixels[y * kSoftWidth + x] = alpha << 24 | (random() & 0xFFFFFF);
    }
  return pixels;
}

}  // namespace engine::bench
