#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "render/text/FontLibrary.h"
#include "render/textures/TextureCache.h"

namespace engine {

// The glyphs drawn so far, white on clear in one texture, each rendered once;
// text is drawn from it tinted. Its pixels are kept on this side too, for the
// labels composed from them. When it is full it starts again empty.
class GlyphAtlas {
 public:
  static constexpr int kSide = 1024;

  GlyphAtlas(SDL_Renderer* renderer, FontLibrary& fonts);

  struct Glyph {
    SDL_Rect rect{};  // in the atlas; empty for a glyph without ink
    int left = 0;     // from the pen to the picture's left edge
    int ascent = 0;   // from the picture's top down to the baseline
  };
  // The glyph's place, rendering it first when it is new.
  Glyph Find(int font, ui::FontStyle style, int size, char32_t codePoint);
  // Queues the glyph with its pen on the baseline at (x, baseline), in pixels.
  void Draw(int font, ui::FontStyle style, int size, char32_t codePoint, float x, float baseline, Color32 color);

  // A pixel of the atlas, 32-bit ARGB; valid until the next Find.
  std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kSide + x]; }
  SDL_Texture* texture() const { return texture_.get(); }
  SDL_Renderer* renderer() const { return renderer_; }
  int restarts() const { return restarts_; }

 private:
  void Restart();

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  TexturePtr texture_;
  std::vector<std::uint32_t> pixels_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int restarts_ = 0;
};

}  // namespace engine
