#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "render/textures/ScreenBlender.h"
#include "render/textures/SpriteRuns.h"
#include "render/textures/TextureCache.h"

namespace engine {

// Sprites at the size they are drawn: a rectangle of a texture scaled once by
// the renderer itself into a texture of its own, then copied pixel for pixel.
// SDL's software renderer scales a sprite on every copy otherwise, which is most
// of a crowded frame. The copy keeps only the box of its pixels that are not
// clear, so the clear margins of a character's layers cost no blending (a clear
// pixel leaves what is under it as it is). Where the software renderer draws
// into a window's surface the copy is blended there from its own runs of pixels
// with SDL's arithmetic, without SDL's work per copy. A copy not drawn for a
// while is let go.
class ScaledSprites {
 public:
  // Larger copies are scaled on every draw instead of kept.
  static constexpr int kMaxPixels = 256 * 256;
  // Frames a copy is kept after it was last drawn.
  static constexpr std::uint64_t kKeptFrames = 120;

  ScaledSprites(SDL_Renderer* renderer, ScreenBlender& screen);

  // Draws the source rectangle of the texture into `dest` with the texture's
  // blend mode, colour and alpha times `mod`, as SDL_RenderCopyF would with the
  // texture's colour and alpha set to it (SDL's unscaled blend rounds
  // half-transparent pixels a few levels apart from its scaled one). The
  // texture's own colour and alpha are set only where SDL draws it.
  void Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest, SDL_Color mod);
  // Lets go of the copies not drawn in the last kKeptFrames frames (once a frame).
  void Sweep();
  std::size_t size() const { return copies_.size(); }
  // The pixels this drew in the frame before the last Sweep (clipping aside).
  std::uint64_t pixelsDrawn() const { return lastPixels_; }

 private:
  struct Key {
    SDL_Texture* texture;
    SDL_Rect source;
    int width, height;
    bool operator==(const Key& other) const;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Scaled {
    TexturePtr texture;  // none: drawn from the source (nothing to gain, or it could not be made)
    SDL_Rect box{};      // where the copy lies within the drawn size; empty: nothing shows
    SpriteRuns runs;     // the box's pixels; none: drawn by SDL only
    std::uint64_t lastDrawn = 0;
  };
  Scaled Make(SDL_Texture* texture, const SDL_Rect& source, int width, int height);
  void CopyWhole(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest, SDL_Color mod);

  SDL_Renderer* renderer_;
  ScreenBlender& screen_;
  std::unordered_map<Key, Scaled, KeyHash> copies_;
  std::uint64_t frame_ = 0;
  std::uint64_t pixels_ = 0;
  std::uint64_t lastPixels_ = 0;
};

}  // namespace engine
