#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "render/text/FontLibrary.h"
#include "render/textures/TextureCache.h"

namespace engine {

// The glyphs drawn so far, white on clear in one texture, each rendered once;
// text is drawn from it tinted. When it is full it starts again empty.
class GlyphAtlas {
 public:
  static constexpr int kSide = 1024;

  GlyphAtlas(SDL_Renderer* renderer, FontLibrary& fonts);

  struct Glyph {
    SDL_Rect rect{};  // in the atlas; empty for a glyph without ink
    int advance = 0;
  };
  // The glyph's place, rendering it first when it is new; its rectangle's top is
  // the line's top.
  const Glyph& Find(char32_t codepoint, FontFace face, int size);
  SDL_Texture* texture() const { return texture_.get(); }
  int restarts() const { return restarts_; }

 private:
  void Restart();

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  TexturePtr texture_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int restarts_ = 0;
};

}  // namespace engine
