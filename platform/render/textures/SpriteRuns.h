#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// A picture's pixels kept as runs of each row, copied 1:1 with blending into a
// 32-bit XRGB surface with the software renderer's own arithmetic, so that every
// colour is what SDL would draw there: its plain blend when the colour and alpha
// are left as they are, its modulating blend otherwise. A run starts and ends on
// a pixel that is not clear and may hold a few clear ones between, which leave
// the target as SDL leaves it (its modulating blend zeroes the unused top byte
// there; nothing reads that byte); longer clear stretches are never visited.
class SpriteRuns {
 public:
  // Pixels worked on at once: the plain loop, SSE2, AVX2.
  enum class Lanes { One = 1, Four = 4, Eight = 8 };
  // The widest this processor has.
  static Lanes Widest();

  SpriteRuns() = default;
  // From ARGB pixels, `pitch` in pixels.
  SpriteRuns(const Uint32* pixels, int width, int height, int pitch);

  // Copies the picture with its top-left corner at (x, y), colour and alpha
  // multiplied by `mod`, pixels outside `clip` left alone. Every width draws the
  // same pixels; one the processor lacks is taken as the widest it has.
  void Blend(SDL_Surface& target, const SDL_Rect& clip, int x, int y, SDL_Color mod,
             Lanes lanes = Widest()) const;
  bool empty() const { return runs_.empty(); }
  // Rows from the top of the picture to below its last run.
  int height() const { return runs_.empty() ? 0 : runs_.back().y + 1; }

 private:
  struct Run {
    int x, y, length;
    std::uint32_t first;  // index of its first pixel
    bool sharp;  // every pixel opaque or clear: the plain blend takes the opaque ones whole
  };
  std::vector<Run> runs_;
  std::vector<std::uint32_t> rows_;  // the first run of each row, and the end of the last
  std::vector<Uint32> pixels_;
};

}  // namespace engine
