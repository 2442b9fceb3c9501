#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct TextureInfo {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool placeholder = false;
};

// The images of the resources folder as textures of one renderer, each loaded
// once. An image that is missing or unreadable is logged once and drawn as a
// magenta and black checkerboard, so that it is seen and nothing breaks.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);

  // The image file, relative to the resources folder.
  const TextureInfo& Get(const std::string& file);
  // The image's pixels in 32-bit ARGB, or none (logged) when it cannot be read.
  static SurfacePtr LoadSurface(const std::string& file);
  const TextureInfo& placeholder() const { return placeholder_; }
  SDL_Renderer* renderer() const { return renderer_; }

  // A texture of the surface's pixels, alpha-blended.
  TexturePtr Upload(SDL_Surface& surface) const;

 private:
  SDL_Renderer* renderer_;
  TexturePtr placeholderTexture_;
  TextureInfo placeholder_;
  std::unordered_map<std::string, std::pair<TexturePtr, TextureInfo>> textures_;
};

}  // namespace engine
