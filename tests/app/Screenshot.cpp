#include "tests/app/Screenshot.h"

#include <SDL_image.h>

#include <set>

namespace kv::test {

::testing::AssertionResult IsPicture(const std::filesystem::path& file, int width, int height) {
  SDL_Surface* shot = IMG_Load(file.c_str());
  if (!shot) return ::testing::AssertionFailure() << file << ": " << IMG_GetError();
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  std::set<Uint32> colours;
  for (int y = 0; y < pixels->h; y += 7)
    for (int x = 0; x < pixels->w; x += 7)
      colours.insert(static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x]);
  const int w = shot->w;
  const int h = shot->h;
  SDL_FreeSurface(pixels);
  SDL_FreeSurface(shot);
  if (w != width || h != height)
    return ::testing::AssertionFailure() << file << " is " << w << "x" << h << ", not " << width << "x" << height;
  if (colours.size() <= 20) return ::testing::AssertionFailure() << file << ": a blank or nearly blank picture";
  return ::testing::AssertionSuccess();
}

}  // namespace kv::test
