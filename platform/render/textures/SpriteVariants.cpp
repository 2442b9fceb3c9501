/*
 * Recolours images pixel by pixel on the CPU and keeps each result as a texture under its file and
 * an integer key. Hue shifts use whole degrees from 1 to 359 as the key and the silhouette a
 * negative one, so both share one map without clashing. A miss loads the pixels, recolours them,
 * uploads them and stores the entry; a shift of 0 goes to the texture cache instead.
 */
#include "render/textures/SpriteVariants.h"

#include <algorithm>
#include <cmath>

namespace engine {

int SpriteVariants::WholeDegrees(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  // Rounded before the remainder is taken, so 359.6 becomes 360 and then 0. The remainder keeps
  // its sign: -30 stays -30 and is lifted to 330 below.
  double whole = std::fmod(std::nearbyint(static_cast<double>(degrees)), 360.0);
  return static_cast<int>(whole < 0 ? whole + 360 : whole);
}

Color32 SpriteVariants::ShiftHue(Color32 pixel, int degrees) {
  float r = pixel.r / 255.0f, g = pixel.g / 255.0f, b = pixel.b / 255.0f;
  float max = std::max({r, g, b}), min = std::min({r, g, b});
  float chroma = max - min;
  if (chroma <= 0) return pixel;  // greys have no hue
  float hue;
  if (max == r) hue = std::fmod((g - b) / chroma, 6.0f);
  else if (max == g) hue = (b - r) / chroma + 2;
  else hue = (r - g) / chroma + 4;
  // The hue so far lies between -60 and 300 degrees; adding 720 keeps the sum from going negative,
  // as fmod would keep the sign. Pure red turned by 120 gives 840, then 120, then sector 2: pure
  // green.
  hue = std::fmod(hue * 60 + static_cast<float>(degrees) + 720.0f, 360.0f) / 60;
  float x = chroma * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
  float rgb[3] = {0, 0, 0};
  switch (static_cast<int>(hue)) {
    case 0: rgb[0] = chroma, rgb[1] = x; break;
    case 1: rgb[0] = x, rgb[1] = chroma; break;
    case 2: rgb[1] = chroma, rgb[2] = x; break;
    case 3: rgb[1] = x, rgb[2] = chroma; break;
    case 4: rgb[0] = x, rgb[2] = chroma; break;
    default: rgb[0] = chroma, rgb[2] = x; break;
  }
  auto byte = [&](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v + min, 0.0f, 1.0f) * 255)); };
  return {byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), pixel.a};
}

template <class Recolour>
const TextureInfo& SpriteVariants::Variant(const std::string& file, int key, Recolour recolour) {
  auto found = variants_.find({file, key});
  if (found != variants_.end()) return found->second.second;
  TexturePtr texture;
  // Stays the placeholder if loading or uploading fails, and is stored all the same, so a bad file
  // is not tried again for this key.
  TextureInfo info = textures_.placeholder();
  if (SurfacePtr surface = TextureCache::LoadSurface(file)) {
    SDL_LockSurface(surface.get());
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        Uint32 p = row[x];
        Color32 c = recolour(Color32{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                     static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
        row[x] = Uint32{c.a} << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b;
      }
    }
    SDL_UnlockSurface(surface.get());
    texture = textures_.Upload(*surface);
    if (texture) info = {texture.get(), surface->w, surface->h, false};
  }
  return variants_.emplace(std::make_pair(file, key), std::make_pair(std::move(texture), info)).first->second.second;
}

const TextureInfo& SpriteVariants::HueShifted(const std::string& file, float degrees) {
  int whole = WholeDegrees(degrees);
  if (whole == 0) return textures_.Get(file);
  return Variant(file, whole, [whole](Color32 c) { return ShiftHue(c, whole); });
}

const TextureInfo& SpriteVariants::Silhouette(const std::string& file) {
  return Variant(file, kSilhouette, [](Color32 c) { return Color32{255, 255, 255, c.a}; });
}

}  // namespace engine
