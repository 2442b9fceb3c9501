#include "render/textures/ScaledSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine {
namespace {

// Positions beyond this are far off any target; SDL is left to them.
constexpr float kFarPixels = 1 << 24;

// The box of the pixels of an ARGB picture that are not clear (empty when all are).
SDL_Rect Visible(const std::vector<Uint32>& pixels, int width, int height) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const Uint32* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x)
      if (row[x] >> 24) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
      }
  }
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

ScaledSprites::ScaledSprites(SDL_Renderer* renderer, ScreenBlender& screen) : renderer_(renderer), screen_(screen) {}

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

void ScaledSprites::CopyWhole(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest, SDL_Color mod) {
  if (dest.w > 0 && dest.h > 0) pixels_ += static_cast<std::uint64_t>(dest.w) * static_cast<std::uint64_t>(dest.h);
  SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(texture, mod.a);
  screen_.Finish();
  SDL_RenderCopyF(renderer_, texture, &source, &dest);
}

void ScaledSprites::Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest, SDL_Color mod) {
  // Held over the window's surface, the renderer draws at scale 1 from the origin.
  float scaleX = 1, scaleY = 1;
  SDL_Rect viewport{};
  if (!screen_.ready()) {
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_RenderGetViewport(renderer_, &viewport);
  }
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  // Clear margins may be left out only where a clear pixel changes nothing.
  const bool clearIsNothing = mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD;
  const bool near = std::fabs(dest.x) < kFarPixels && std::fabs(dest.y) < kFarPixels;
  // With a viewport away from the origin the renderer's dropping of fractions is
  // not known to match the box's offset: drawn whole there.
  // The sizes the renderer draws at: it drops the fractions of the destination.
  const float width = static_cast<float>(static_cast<int>(dest.w));
  const float height = static_cast<float>(static_cast<int>(dest.h));
  const bool keep = width > 0 && height > 0 && width * height <= kMaxPixels && scaleX == 1 && scaleY == 1 &&
                    clearIsNothing && near && viewport.x == 0 && viewport.y == 0;
  if (!keep) return CopyWhole(texture, source, dest, mod);
  const Key key{texture, source, static_cast<int>(width), static_cast<int>(height)};
  auto [found, added] = copies_.try_emplace(key);
  if (added) found->second = Make(texture, source, key.width, key.height);
  Scaled& copy = found->second;
  copy.lastDrawn = frame_;
  if (copy.box.w <= 0) return;  // every pixel clear
  // Where the whole would lie: the renderer drops the fractions of the position.
  const int x = static_cast<int>(dest.x) + copy.box.x, y = static_cast<int>(dest.y) + copy.box.y;
  const std::uint64_t boxPixels = static_cast<std::uint64_t>(copy.box.w) * static_cast<std::uint64_t>(copy.box.h);
  if (mode == SDL_BLENDMODE_BLEND && !copy.runs.empty() && screen_.Blend(copy.runs, x, y, mod)) {
    pixels_ += boxPixels;
    return;
  }
  if (!copy.texture) return CopyWhole(texture, source, dest, mod);
  SDL_SetTextureColorMod(copy.texture.get(), mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(copy.texture.get(), mod.a);
  SDL_SetTextureBlendMode(copy.texture.get(), mode);
  const SDL_FRect at{static_cast<float>(x), static_cast<float>(y), static_cast<float>(copy.box.w),
                     static_cast<float>(copy.box.h)};
  pixels_ += boxPixels;
  screen_.Finish();
  SDL_RenderCopyF(renderer_, copy.texture.get(), nullptr, &at);
}

ScaledSprites::Scaled ScaledSprites::Make(SDL_Texture* texture, const SDL_Rect& source, int width, int height) {
  const SDL_Rect whole{0, 0, width, height};
  Scaled made{nullptr, whole, {}};
  TexturePtr scaled(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!scaled) return made;
  // The renderer's own scaling, its pixels taken as they are (alpha included).
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  const bool drawn = SDL_SetRenderTarget(renderer_, scaled.get()) == 0 &&
                     SDL_RenderCopy(renderer_, texture, &source, nullptr) == 0 &&
                     SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetTextureBlendMode(texture, mode);
  if (!drawn) return made;
  made.box = Visible(pixels, width, height);
  if (made.box.w <= 0) return made;
  const Uint32* first = pixels.data() + static_cast<std::size_t>(made.box.y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(made.box.x);
  made.runs = SpriteRuns(first, made.box.w, made.box.h, width);
  const bool trimmed = made.box.w != width || made.box.h != height;
  if (!trimmed) {
    // At its own size a copy of the whole would only repeat the source, whose
    // runs blend as it does only when it holds the same kind of pixels.
    if (width != source.w || height != source.h) made.texture = std::move(scaled);
    Uint32 format = 0;
    if (!made.texture && (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
                          format != SDL_PIXELFORMAT_ARGB8888))
      made.runs = {};
    return made;
  }
  made.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, made.box.w,
                                       made.box.h));
  if (made.texture && SDL_UpdateTexture(made.texture.get(), nullptr, first, width * 4) != 0) made.texture.reset();
  if (!made.texture) made = {nullptr, whole, {}};  // drawn from the source after all
  return made;
}

void ScaledSprites::Sweep() {
  ++frame_;
  lastPixels_ = pixels_;
  pixels_ = 0;
  std::erase_if(copies_, [this](const auto& entry) { return entry.second.lastDrawn + kKeptFrames < frame_; });
}

}  // namespace engine
