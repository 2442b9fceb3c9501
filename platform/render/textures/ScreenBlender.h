#pragma once

#include <SDL.h>

namespace engine {

class SpriteRuns;

// Blends kept runs of pixels straight into the surface that SDL's software
// renderer of a window draws into, after whatever SDL has queued, so that a
// copy costs neither SDL's queue nor its setting up of a blit for each colour,
// nor a visit to the clear pixels of its box. It clears that surface too, with
// plain stores: SDL's own clear writes past the caches, and every copy after it
// then waits on memory for the rows it blends.
class ScreenBlender {
 public:
  explicit ScreenBlender(SDL_Renderer* renderer);

  // The runs with their top-left corner at (x, y), colour and alpha times
  // `mod`, as SDL_RenderCopy of a 32-bit ARGB texture of them with blending
  // would draw them. False, with nothing drawn, where the renderer does not draw
  // into such a surface right now (another renderer, a render target, a clip,
  // a scale, a viewport away from the origin): SDL is to draw it then.
  bool Blend(const SpriteRuns& runs, int x, int y, SDL_Color mod);
  // The whole surface in the colour, as SDL_RenderClear would; false, with
  // nothing drawn, where Blend would be.
  bool Clear(SDL_Color colour);

  // From here until Release the renderer draws as it does now (its target, clip,
  // scale and viewport, a change undone before the next copy aside), so what it
  // draws into is found once.
  void Hold();
  void Release();
  // Held over the window's surface: the renderer draws at scale 1 from the origin.
  bool ready() const { return held_ != nullptr; }

 private:
  SDL_Surface* Target(SDL_Rect& clip) const;
  SDL_Surface* Into(SDL_Rect& clip) const;

  SDL_Renderer* renderer_;
  bool software_;
  bool holding_ = false;
  SDL_Surface* held_ = nullptr;
  SDL_Rect heldClip_{};
};

}  // namespace engine
