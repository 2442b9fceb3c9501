#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/runtime/ThreadTeam.h"
#include "render/textures/TextureCache.h"

namespace engine {

class SpriteRuns;

// Blends kept runs of pixels straight into the surface that SDL's software
// renderer of a window draws into, after whatever SDL has queued, so that a
// copy costs neither SDL's queue nor its setting up of a blit for each colour,
// nor a visit to the clear pixels of its box. It clears that surface too, with
// plain stores: SDL's own clear writes past the caches, and every copy after it
// then waits on memory for the rows it blends.
//
// While held, what it draws is kept until Finish and then drawn a band of rows
// at a time, each band's share in the order it came: a pixel gets the same
// operations in the same order, and the band stays in the cache from its clear
// to its last copy instead of the whole frame being fetched again for each. A
// band that starts with the clear is drawn in a band of its own and written out
// past the caches: the frame's old pixels are never read. The bands share no
// rows, so helper threads draw some of them while the caller draws others.
class ScreenBlender {
 public:
  // Threads that help the caller draw the bands where there are enough of them.
  static constexpr unsigned kHelpers = 3;

  // `helpers` threads beside the caller draw the kept bands (none: the caller
  // draws them all), the same picture either way; none under a renderer that
  // is not SDL's software one, where nothing is kept.
  explicit ScreenBlender(SDL_Renderer* renderer, unsigned helpers = ThreadTeam::HelpersFor(kHelpers));

  // The runs with their top-left corner at (x, y), colour and alpha times
  // `mod`, as SDL_RenderCopy of a 32-bit ARGB texture of them with blending
  // would draw them. False, with nothing drawn, where the renderer does not draw
  // into such a surface right now (another renderer, a render target, a clip,
  // a scale, a viewport away from the origin): SDL is to draw it then. The runs
  // are read when drawn: they are not to change before Finish.
  bool Blend(const SpriteRuns& runs, int x, int y, SDL_Color mod);
  // The whole surface in the colour, as SDL_RenderClear would; false, with
  // nothing drawn, where Blend would be.
  bool Clear(SDL_Color colour);
  // The rectangle in the colour blended over what lies there, as SDL's blended
  // fill of a rectangle draws it; false, with nothing drawn, where Blend would be.
  bool Fill(const SDL_Rect& rect, SDL_Color colour);
  // Draws what is kept: before SDL draws into the surface, and before runs that
  // are kept change.
  void Finish();

  // From here until Release the renderer draws as it does now (its target, clip,
  // scale and viewport, a change undone before the next copy aside), so what it
  // draws into is found once. Release finishes.
  void Hold();
  void Release();
  // Held over the window's surface: the renderer draws at scale 1 from the origin.
  bool ready() const { return held_ != nullptr; }

  // Rows a band of the kept drawing spans.
  static constexpr int kBandRows = 32;
  // The helpers are woken for a frame that holds a clear (its bands go through
  // scratch bands and are streamed out: a long stretch of work however few the
  // copies), or for this many kept copies of runs and fills (counted once for
  // each band they cross) without one: fewer are drawn sooner by the caller
  // alone, the helpers' waking costing more than their share.
  static constexpr std::size_t kSharedFrom = 2048;

 private:
  enum class Kind : std::uint8_t { Clear, Runs, Fill };
  struct Job {
    Kind kind;
    SDL_Color colour;  // the runs' mod, the fill's colour
    Uint32 pixel;      // the clear's
    SDL_Rect at;       // the runs' corner, the fill's rectangle
    const SpriteRuns* runs;
  };
  SDL_Surface* Target(SDL_Rect& clip) const;
  SDL_Surface* Into(SDL_Rect& clip) const;
  // Kept for the bands that rows [top, bottom) cross, or drawn now where nothing is held.
  void Add(const Job& job, int top, int bottom);
  // The job's share of rows [top, bottom), within the clip, into `surface`
  // whose first row is row `shift` of what is drawn into.
  static void Draw(const Job& job, SDL_Surface& surface, const SDL_Rect& clip, int top, int bottom, int shift = 0);
  // The band's kept jobs, through the member's scratch band where it starts with the clear.
  void DrawBand(std::size_t band, unsigned member);

  SDL_Renderer* renderer_;
  bool software_;
  bool holding_ = false;
  SDL_Surface* held_ = nullptr;
  SDL_Rect heldClip_{};
  std::vector<Job> jobs_;
  std::vector<std::vector<std::uint32_t>> bands_;  // the jobs each band draws, in order
  std::size_t kept_ = 0;  // entries of bands_
  bool cleared_ = false;  // a clear among the jobs
  ThreadTeam team_;
  std::vector<SurfacePtr> scratch_;  // for each member of the team, a band as wide as what is held
};

}  // namespace engine
