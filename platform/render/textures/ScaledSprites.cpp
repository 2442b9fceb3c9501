#include "render/textures/ScaledSprites.h"

#include <functional>

namespace engine {

bool ScaledSprites::Key::operator==(const Key& other) const {
  return texture == other.texture && source.x == other.source.x && source.y == other.source.y &&
         source.w == other.source.w && source.h == other.source.h && width == other.width && height == other.height;
}

std::size_t ScaledSprites::KeyHash::operator()(const Key& key) const {
  std::size_t hash = std::hash<const void*>()(key.texture);
  for (int value : {key.source.x, key.source.y, key.source.w, key.source.h, key.width, key.height})
    hash = hash * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(value));
  return hash;
}

void ScaledSprites::Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest) {
  // The sizes the renderer draws at: it drops the fractions of the destination.
  const float width = static_cast<float>(static_cast<int>(dest.w));
  const float height = static_cast<float>(static_cast<int>(dest.h));
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  const bool keep = width > 0 && height > 0 && width * height <= kMaxPixels && scaleX == 1 && scaleY == 1 &&
                    (width != static_cast<float>(source.w) || height != static_cast<float>(source.h));
  if (!keep) {
    SDL_RenderCopyF(renderer_, texture, &source, &dest);
    return;
  }
  const Key key{texture, source, static_cast<int>(width), static_cast<int>(height)};
  auto [found, added] = copies_.try_emplace(key);
  if (added) found->second.texture = Make(texture, source, key.width, key.height);
  found->second.lastDrawn = frame_;
  SDL_Texture* scaled = found->second.texture.get();
  if (!scaled) {
    SDL_RenderCopyF(renderer_, texture, &source, &dest);
    return;
  }
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_SetTextureColorMod(scaled, r, g, b);
  SDL_SetTextureAlphaMod(scaled, a);
  SDL_SetTextureBlendMode(scaled, mode);
  const SDL_FRect at{dest.x, dest.y, width, height};
  SDL_RenderCopyF(renderer_, scaled, nullptr, &at);
}

TexturePtr ScaledSprites::Make(SDL_Texture* texture, const SDL_Rect& source, int width, int height) {
  TexturePtr made(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!made) return made;
  // The renderer's own scaling, its pixels taken as they are (alpha included).
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  const bool drawn = SDL_SetRenderTarget(renderer_, made.get()) == 0 &&
                     SDL_RenderCopy(renderer_, texture, &source, nullptr) == 0;
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetTextureBlendMode(texture, mode);
  if (!drawn) made.reset();
  return made;
}

void ScaledSprites::Sweep() {
  ++frame_;
  std::erase_if(copies_, [this](const auto& entry) { return entry.second.lastDrawn + kKeptFrames < frame_; });
}

}  // namespace engine
