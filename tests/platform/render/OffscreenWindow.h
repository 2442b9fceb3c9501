#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "render/textures/TextureCache.h"

namespace engine::test {

// A software renderer of a hidden offscreen window, where copies are blended
// straight into the window's surface, beside SDL's software renderer of a
// surface of the same kind, which draws everything itself.
class OffscreenWindow {
 public:
  // False (and the test skipped) where the window's surface is of another kind.
  bool Open(int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // as the program has it
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's own surface, no GL under it
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    started_ = true;
    window_ = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (window_) screen = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    EXPECT_NE(screen, nullptr) << SDL_GetError();
    if (!screen || SDL_GetWindowSurface(window_)->format->format != SDL_PIXELFORMAT_RGB888) return false;
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    alone = SDL_CreateSoftwareRenderer(surface_.get());
    EXPECT_NE(alone, nullptr) << SDL_GetError();
    return alone != nullptr;
  }
  ~OffscreenWindow() {
    if (alone) SDL_DestroyRenderer(alone);
    if (screen) SDL_DestroyRenderer(screen);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void Clear(SDL_Color colour) {
    for (SDL_Renderer* renderer : {screen, alone}) {
      SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
      SDL_RenderClear(renderer);
    }
  }
  // The pixels whose colours differ between the two (the unused top byte aside).
  int Differences() {
    SDL_RenderFlush(screen);
    SDL_RenderFlush(alone);
    const SDL_Surface* window = SDL_GetWindowSurface(window_);
    int differ = 0;
    for (int y = 0; y < window->h; ++y)
      for (int x = 0; x < window->w; ++x) {
        const auto at = [&](const SDL_Surface* s) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; };
        differ += ((at(window) ^ at(surface_.get())) & 0xFFFFFF) != 0;
      }
    return differ;
  }

  SDL_Renderer* screen = nullptr;  // into the window's surface
  SDL_Renderer* alone = nullptr;   // SDL by itself

 private:
  bool started_ = false;
  SDL_Window* window_ = nullptr;
  SurfacePtr surface_;
};

}  // namespace engine::test
