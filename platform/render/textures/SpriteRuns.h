#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// A picture's pixels kept as the runs of each row that are not clear, copied
// 1:1 with blending into a 32-bit XRGB surface with the software renderer's own
// arithmetic, so that every colour is what SDL would draw there: its plain blend
// when the colour and alpha are left as they are, its modulating blend
// otherwise. Clear pixels are never visited (SDL's modulating blend zeroes the
// unused top byte of the pixels under them; nothing reads that byte).
class SpriteRuns {
 public:
  SpriteRuns() = default;
  // From ARGB pixels, `pitch` in pixels.
  SpriteRuns(const Uint32* pixels, int width, int height, int pitch);

  // Copies the picture with its top-left corner at (x, y), colour and alpha
  // multiplied by `mod`, pixels outside `clip` left alone.
  void Blend(SDL_Surface& target, const SDL_Rect& clip, int x, int y, SDL_Color mod) const;
  bool empty() const { return runs_.empty(); }

 private:
  struct Run {
    int x, y, length;
    std::uint32_t first;  // index of its first pixel
  };
  std::vector<Run> runs_;
  std::vector<Uint32> pixels_;
};

}  // namespace engine
