/*
 * Renders glyphs on first use, packs them into one texture and draws text as tinted copies from
 * it. Draw asks Find for the glyph's place; Find takes it from the map, or renders the glyph and
 * puts it on the current shelf, a row filled from left to right. When the shelves reach the
 * bottom, Restart empties the atlas, so places returned earlier no longer hold and restarts() goes
 * up.
 */
#include "render/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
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
  // Restart counted the first clearing; the count is to cover just later ones.
  restarts_ = 0;
}

void GlyphAtlas::Restart() {
  SDL_RenderFlush(renderer_);  // what is queued still reads the old glyphs
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++restarts_;
  // Clear pixels, so that the edges of glyphs never pick up what was there before.
  pixels_.assign(static_cast<std::size_t>(kSide) * kSide, 0);
  SDL_UpdateTexture(texture_.get(), nullptr, pixels_.data(), kSide * 4);
}

GlyphAtlas::Glyph GlyphAtlas::Find(int font, ui::FontStyle style, int size, char32_t codePoint) {
  size = FontLibrary::ClampSize(size);
  std::uint64_t key = FontLibrary::GlyphKey(font, style, size, codePoint);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  Glyph glyph;
  TTF_Font* opened = fonts_.Get(font, style, size);
  SurfacePtr rendered;
  if (opened && texture_ && codePoint > U' ') {
    // A glyph reaching left of the pen, say minX -2, starts there; a positive minX gives 0.
    glyph.left = std::min(fonts_.Metrics(font, style, size, codePoint).minX, 0);
    glyph.ascent = TTF_FontAscent(opened);
    rendered.reset(TTF_RenderGlyph32_Blended(opened, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255}));
  }
  SurfacePtr pixels;
  if (rendered) pixels.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  // A picture larger than the atlas is left out and kept as an empty glyph, so any other is sure
  // to fit after a restart.
  if (pixels && pixels->w > 0 && pixels->h > 0 && pixels->w <= kSide && pixels->h <= kSide) {
    // The gap of one pixel keeps neighbours apart: at shelfX_ 1000, a width of 30 needs 1031 and
    // opens a new shelf.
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
    // Rows are found by pitch, which can be more than the width in bytes.
    for (int row = 0; row < pixels->h; ++row)
      std::copy_n(reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(pixels->pixels) + row * pixels->pitch),
                  pixels->w, pixels_.begin() + static_cast<std::ptrdiff_t>((shelfY_ + row) * kSide + shelfX_));
    shelfX_ += pixels->w + 1;
    shelfHeight_ = std::max(shelfHeight_, pixels->h);
  }
  return glyphs_.emplace(key, glyph).first->second;
}

void GlyphAtlas::Draw(int font, ui::FontStyle style, int size, char32_t codePoint, float x, float baseline,
                      Color32 color) {
  Glyph glyph = Find(font, style, size, codePoint);
  if (glyph.rect.w == 0) return;
  SDL_FRect dest{x + static_cast<float>(glyph.left), baseline - static_cast<float>(glyph.ascent),
                 static_cast<float>(glyph.rect.w), static_cast<float>(glyph.rect.h)};
  if (!std::isfinite(dest.x) || !std::isfinite(dest.y)) return;
  // The glyphs are white, so multiplying by the colour gives the colour itself.
  SDL_SetTextureColorMod(texture_.get(), color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture_.get(), color.a);
  SDL_RenderCopyF(renderer_, texture_.get(), &glyph.rect, &dest);
}

}  // namespace engine
