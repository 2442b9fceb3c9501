/*
 * Draws one random list of sprite runs, fills and clears twice into a window's surface, first with
 * no helpers and then with three, and compares the two pictures byte for byte. The list of a case
 * is made before either drawing and both start from the same noise, so the number of helpers is
 * the one thing that differs between them.
 */
#include "render/textures/ScreenBlender.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "tests/platform/render/OffscreenWindow.h"
#include "tests/platform/render/RandomPictures.h"

namespace engine::test {
namespace {

// A frame of kept drawing over a noisy window, drawn by the caller alone and
// with helpers drawing bands beside it: every byte of the two pictures alike.
TEST(ScreenBlenderTest, HelpersDrawTheSamePictureAsTheCallerAlone) {
  struct Case {
    const char* what;
    int width, height;
    SDL_Rect viewport;  // empty: the whole window
    bool clearFirst, clearLater;
    int copies, fills;
  };
  const std::vector<Case> cases = {
      {"clear, overlapping runs across band edges", 160, 128, {}, true, false, 300, 0},
      {"clear, runs and fills", 160, 128, {}, true, false, 200, 40},
      {"no clear: the old pixels under the runs", 150, 96, {}, false, false, int{ScreenBlender::kSharedFrom}, 20},
      {"a clear after runs", 128, 96, {}, false, true, 200, 10},
      {"a height not a multiple of the band", 144, 101, {}, true, false, 250, 30},
      {"a held clip", 160, 117, {0, 0, 141, 83}, true, false, 250, 30},
  };
  // The fixed seed repeats the same pictures and lists in each run. All cases draw from this one
  // generator, so a case added or resized changes the random input of those after it.
  std::mt19937 random(11);
  std::vector<SDL_Point> sizes;
  const std::vector<SpriteRuns> pictures = Pictures(random, sizes);
  const SDL_Color mods[] = {{255, 255, 255, 255}, {200, 120, 60, 255}, {255, 255, 255, 90}, {10, 250, 128, 200}};
  for (const Case& c : cases) {
    OffscreenWindow window;
    if (!window.Open(c.width, c.height)) GTEST_SKIP() << "the window's surface is not XRGB";
    SDL_Surface& surface = *SDL_GetWindowSurface(SDL_RenderGetWindow(window.screen));
    const SurfacePtr noise = Noise(random, surface.w, surface.h);
    struct Copy {
      std::size_t picture;
      int x, y;
      SDL_Color mod;
    };
    std::vector<Copy> copies;
    for (int i = 0; i < c.copies; ++i) {
      // The cast to int comes before the subtraction, as the generator's numbers are unsigned. For
      // a window 160 wide and a picture 20 wide, x lies from -20 to 159.
      const std::size_t k = random() % pictures.size();
      copies.push_back({k, static_cast<int>(random() % (c.width + 20)) - sizes[k].x,
                        static_cast<int>(random() % (c.height + 20)) - sizes[k].y, mods[i % std::size(mods)]});
    }
    std::vector<SDL_Rect> fills;
    for (int i = 0; i < c.fills; ++i)
      fills.push_back({static_cast<int>(random() % c.width) - 10, static_cast<int>(random() % c.height) - 10,
                       5 + static_cast<int>(random() % 60), 3 + static_cast<int>(random() % 50)});

    std::vector<SurfacePtr> drawn;
    for (unsigned helpers : {0u, 3u}) {
      // Puts the noise back, so the second pass does not start on the first one's picture. Rows
      // are copied singly because the two pitches may differ.
      for (int row = 0; row < surface.h; ++row)
        std::memcpy(static_cast<Uint8*>(surface.pixels) + row * surface.pitch,
                    static_cast<const Uint8*>(noise->pixels) + row * noise->pitch,
                    static_cast<std::size_t>(surface.w) * 4);
      ScreenBlender blender(window.screen, helpers);
      if (c.viewport.w) SDL_RenderSetViewport(window.screen, &c.viewport);
      blender.Hold();
      ASSERT_TRUE(blender.ready()) << c.what;
      if (c.clearFirst) {
        ASSERT_TRUE(blender.Clear({30, 60, 90, 255}));
      }
      for (std::size_t i = 0; i < copies.size(); ++i) {
        const Copy& copy = copies[i];
        ASSERT_TRUE(blender.Blend(pictures[copy.picture], copy.x, copy.y, copy.mod));
        // Fills follow copies 0, 5, 10 and so on. With 200 copies and 10 fills the last comes
        // after copy 45, well before the later clear after copy 100.
        if (i % 5 == 0 && i / 5 < fills.size()) {
          ASSERT_TRUE(blender.Fill(fills[i / 5], {250, 10, 30, 160}));
        }
        if (c.clearLater && i == copies.size() / 2) {
          ASSERT_TRUE(blender.Clear({200, 100, 50, 255}));
        }
      }
      blender.Release();
      drawn.emplace_back(SDL_ConvertSurface(&surface, surface.format, 0));
    }
    // Two passes that drew nothing would also be alike, so the picture must differ from the noise.
    EXPECT_FALSE(Same(*drawn[0], *noise)) << c.what;
    EXPECT_TRUE(Same(*drawn[0], *drawn[1])) << c.what;
  }
}

}  // namespace
}  // namespace engine::test
