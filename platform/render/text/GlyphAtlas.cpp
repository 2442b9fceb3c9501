#include "render/text/GlyphAtlas.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {
  texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide));
  if (!texture_) {
    Log::Error("render: cannot make the glyph atlas: {}", SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
  Restart();
  restarts_ = 0;
}

void GlyphAtlas::Restart() {
  SDL_RenderFlush(renderer_);  // what is queued still reads the old glyphs
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++restarts_;
  // Clear pixels, so that the edges of glyphs never pick up what was there before.
  std::vector<Uint32> clear(static_cast<std::size_t>(kSide) * kSide, 0);
  SDL_UpdateTexture(texture_.get(), nullptr, clear.data(), kSide * 4);
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(char32_t codepoint, FontFace face, int size) {
  size = FontLibrary::ClampSize(size);
  std::uint64_t key = std::uint64_t{codepoint} << 16 | std::uint64_t(size) << 2 | static_cast<std::uint64_t>(face);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  Glyph glyph;
  glyph.advance = fonts_.Metrics(codepoint, face, size).advance;
  TTF_Font* font = fonts_.Get(face, size);
  SurfacePtr rendered;
  if (font && texture_ && codepoint > U' ')
    rendered.reset(TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255}));
  SurfacePtr pixels;
  if (rendered) pixels.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (pixels && pixels->w > 0 && pixels->h > 0 && pixels->w <= kSide && pixels->h <= kSide) {
    if (shelfX_ + pixels->w + 1 > kSide) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    if (shelfY_ + pixels->h > kSide) {
      Log::Warning("render: the glyph atlas is full; starting it again");
      Restart();
    }
    glyph.rect = {shelfX_, shelfY_, pixels->w, pixels->h};
    SDL_UpdateTexture(texture_.get(), &glyph.rect, pixels->pixels, pixels->pitch);
    shelfX_ += pixels->w + 1;
    shelfHeight_ = std::max(shelfHeight_, pixels->h);
  }
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
