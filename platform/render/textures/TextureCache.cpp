/*
 * Loads image files into textures of one renderer and keeps them by file name. Get looks in the
 * map first, and on a miss goes through LoadSurface and Upload, both of which log a failure and
 * return null. The placeholder made in the constructor then stands in for the image.
 */
#include "render/textures/TextureCache.h"

#include <SDL_image.h>

#include "engine/assets/Resources.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

constexpr int kPlaceholderSide = 8;

SurfacePtr Checkerboard() {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSide, kPlaceholderSide, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  // Squares are two pixels wide: (0, 0) is magenta, (2, 0) black, (2, 2) magenta again. The pitch
  // is in bytes, hence the division by 4.
  for (int y = 0; y < kPlaceholderSide; ++y)
    for (int x = 0; x < kPlaceholderSide; ++x)
      pixels[y * surface->pitch / 4 + x] = ((x / 2 + y / 2) % 2) ? 0xFF000000u : 0xFFFF00FFu;
  return surface;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (SurfacePtr board = Checkerboard()) placeholderTexture_ = Upload(*board);
  placeholder_ = {placeholderTexture_.get(), kPlaceholderSide, kPlaceholderSide, true};
}

TexturePtr TextureCache::Upload(SDL_Surface& surface) const {
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, &surface));
  if (!texture) {
    Log::Error("render: cannot make a texture: {}", SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return texture;
}

SurfacePtr TextureCache::LoadSurface(const std::string& file) {
  std::string full = (Resources::root() / file).string();
  SurfacePtr loaded(IMG_Load(full.c_str()));
  if (!loaded) {
    Log::Error("render: cannot read the image \"{}\": {}", full, IMG_GetError());
    return nullptr;
  }
  // One fixed format whatever the file holds, so that callers can take pixels apart by shifts,
  // alpha in the top byte.
  SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted) Log::Error("render: cannot convert the image \"{}\": {}", full, SDL_GetError());
  return converted;
}

const TextureInfo& TextureCache::Get(const std::string& file) {
  auto found = textures_.find(file);
  if (found != textures_.end()) return found->second.second;
  TexturePtr texture;
  TextureInfo info = placeholder_;
  if (SurfacePtr surface = LoadSurface(file)) {
    texture = Upload(*surface);
    if (texture) info = {texture.get(), surface->w, surface->h, false};
  }
  // The entry owns the texture its info points to, and the returned reference outlives later
  // insertions, since a rehash does not move the map's elements.
  return textures_.emplace(file, std::make_pair(std::move(texture), info)).first->second.second;
}

}  // namespace engine
