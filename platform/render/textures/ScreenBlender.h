#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <utility>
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
//
// Such a band is left as it is when it would be drawn as it was the last time,
// from the same clear with the same copies and fills in the same order, and
// nothing else drew there since: most of a frame is the frame before. Where only
// some of them changed, only the columns they cover, then or now, are drawn
// again. Whatever draws into the surface past this says so first, through
// Finish with the rows it draws into.
class ScreenBlender {
 public:
  // Threads that help the caller draw the bands where there are enough of them.
  static constexpr unsigned kHelpers = 3;

  // `helpers` threads beside the caller draw the kept bands (none: the caller
  // draws them all), the same picture either way; none under a renderer that
  // is not SDL's software one, where nothing is kept.
  explicit ScreenBlender(SDL_Renderer* renderer, unsigned helpers = ThreadTeam::HelpersFor(kHelpers));
  ~ScreenBlender();
  ScreenBlender(const ScreenBlender&) = delete;
  ScreenBlender& operator=(const ScreenBlender&) = delete;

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
  // Draws what is kept: before runs that are kept change.
  void Finish();
  // Draws what is kept before SDL draws into the rows from `top` to `bottom` of
  // what the renderer draws into, as it places them (its scale and viewport
  // applied): the bands there are drawn whole again the next time.
  void Finish(float top, float bottom);
  // The same before SDL draws triangles between the vertices.
  void Finish(const std::vector<SDL_Vertex>& vertices);

  // From here until Release the renderer draws as it does now (its target, clip,
  // scale and viewport, a change undone before the next copy aside), so what it
  // draws into is found once. Release finishes.
  void Hold();
  void Release();
  // Held over the window's surface: the renderer draws at scale 1 from the origin.
  bool ready() const { return held_ != nullptr; }

  // Rows a band of the kept drawing spans.
  static constexpr int kBandRows = 32;
  // The helpers are woken for this many whole bands' worth of columns to draw
  // from the clear (they go through scratch bands and are streamed out: a long
  // stretch of work however few the copies), or for this many kept copies of
  // runs and fills (counted once for each band they cross) to draw: fewer are
  // drawn sooner by the caller alone, the helpers' waking costing more than
  // their share.
  static constexpr std::size_t kSharedBands = 4;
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
  // The job's share of rows [top, bottom) and columns [left, right), within the
  // clip, into `surface` whose first row is row `shift` of what is drawn into.
  static void Draw(const Job& job, SDL_Surface& surface, const SDL_Rect& clip, int top, int bottom, int left,
                   int right, int shift = 0);
  // The band's kept jobs over its columns to draw, through the member's scratch
  // band where it starts with the clear.
  void DrawBand(std::size_t band, unsigned member);
  // The columns of the band its jobs draw otherwise than it shows, none where
  // they draw what it shows: the band's spans.
  void Compare(std::size_t band);
  // The bands rows [top, bottom) cross are to be drawn whole again.
  void Forget(int top, int bottom);

  SDL_Renderer* renderer_;
  bool software_;
  bool holding_ = false;
  SDL_Surface* held_ = nullptr;
  SDL_Rect heldClip_{};
  std::vector<Job> jobs_;
  // What a job drew: its runs by their serial, which a later picture at the
  // same address does not share.
  struct Drawn {
    Kind kind;
    SDL_Color colour;
    Uint32 pixel;
    SDL_Rect at;
    std::uint64_t runs;
    int left, right;  // the columns it covers
    bool operator==(const Job& job) const;
  };
  struct Band {
    std::vector<std::uint32_t> jobs;  // this time's, in order
    std::vector<Drawn> drawn;  // what drew it from the clear the last time
    bool shows = false;  // it shows that still: nothing else drew there since
    std::vector<std::pair<int, int>> spans;  // the columns Finish draws, [first, second), in order
  };
  // Changes in more stretches of a band than this are drawn as one.
  static constexpr std::size_t kMostSpans = 8;
  // The columns the job covers, [first, second).
  std::pair<int, int> Columns(const Job& job) const;
  std::vector<Band> bands_;
  // What the bands were drawn into, as it was then: another surface, size or
  // clip has them all drawn again.
  struct DrawnInto {
    const SDL_Surface* surface;
    const void* pixels;
    int width, height, pitch;
    SDL_Rect clip;
    bool operator==(const DrawnInto& other) const;
  };
  DrawnInto into_{};
  // A window whose size changed has a new surface, which may lie where the old one did.
  static int Watch(void* blender, SDL_Event* event);
  std::atomic<bool> resized_ = false;
  std::vector<std::uint32_t> drawing_;  // the bands Finish draws
  ThreadTeam team_;
  std::vector<SurfacePtr> scratch_;  // for each member of the team, a band as wide as what is held
};

}  // namespace engine
