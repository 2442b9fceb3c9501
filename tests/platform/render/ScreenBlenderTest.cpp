#include "render/textures/ScreenBlender.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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
    EXPECT_FALSE(Same(*drawn[0], *noise)) << c.what;
    EXPECT_TRUE(Same(*drawn[0], *drawn[1])) << c.what;
  }
}

// A frame drawn again over the bands kept from the one before, after a change,
// against the same frame drawn by a new blender over noise: every byte alike.
// Each change is one the kept bands must see, or the old pixels would show.
TEST(ScreenBlenderTest, KeptBandsFollowEachChange) {
  struct Copy {
    std::size_t picture;
    int x, y;
    SDL_Color mod;
  };
  struct Frame {
    SDL_Color clear{30, 60, 90, 255};
    std::vector<Copy> copies;
    std::vector<std::pair<SDL_Rect, SDL_Color>> fills;
    int finishedAfter = -1;  // copies from this one on are drawn after the clear is finished
  };
  struct World {
    OffscreenWindow& window;
    ScreenBlender& blender;
    std::vector<SpriteRuns>& pictures;
  };
  struct Case {
    const char* what;
    std::function<void(Frame&, World&)> change;  // between the two frames
    SDL_Rect viewport{};  // of the second frame; empty: the whole window
  };
  std::mt19937 random(23);
  std::vector<SDL_Point> sizes;
  const std::vector<SpriteRuns> made = Pictures(random, sizes);
  const SpriteRuns other = Pictures(random, sizes)[4];
  const auto first = [](Frame& frame) -> Copy& { return frame.copies[frame.copies.size() / 2]; };
  const std::vector<Case> cases = {
      {"nothing", [](Frame&, World&) {}},
      {"a copy moves a pixel", [&](Frame& f, World&) { ++first(f).x; }},
      {"a copy moves far along its rows", [&](Frame& f, World&) { first(f).x += 70; }},
      {"a copy moves down across a band", [&](Frame& f, World&) { first(f).y += 20; }},
      {"a copy's colour", [&](Frame& f, World&) { first(f).mod = {90, 200, 10, 140}; }},
      {"a copy's picture", [&](Frame& f, World&) { first(f).picture = (first(f).picture + 1) % 12; }},
      {"another picture where one was", [&](Frame& f, World& w) { w.pictures[f.copies[3].picture] = other; }},
      {"a copy more", [&](Frame& f, World&) { f.copies.push_back({2, 50, 40, {255, 255, 255, 255}}); }},
      {"a copy fewer", [&](Frame& f, World&) { f.copies.erase(f.copies.begin() + 7); }},
      {"two copies swap", [&](Frame& f, World&) { std::swap(f.copies[10], f.copies[11]); }},
      {"a fill's colour", [](Frame& f, World&) { f.fills[2].second.a = 30; }},
      {"a fill's width", [](Frame& f, World&) { f.fills[3].first.w += 9; }},
      {"the clear's colour", [](Frame& f, World&) { f.clear = {200, 100, 50, 255}; }},
      {"copies drawn after the clear was finished, then not",
       [](Frame& f, World&) { f.finishedAfter = static_cast<int>(f.copies.size()) - 5; }},
      {"SDL draws between the frames",
       [](Frame&, World& w) {
         w.blender.Finish(40, 52);
         const SDL_Rect rect{10, 40, 90, 12};
         SDL_SetRenderDrawColor(w.window.screen, 250, 250, 0, 255);
         SDL_RenderFillRect(w.window.screen, &rect);
         SDL_RenderFlush(w.window.screen);
       }},
      {"SDL draws triangles between the frames",
       [](Frame&, World& w) {
         const std::vector<SDL_Vertex> triangle = {
             {{5, 70}, {0, 255, 0, 255}, {}}, {{120, 75}, {0, 255, 0, 255}, {}}, {{60, 100}, {0, 255, 0, 255}, {}}};
         w.blender.Finish(triangle);
         SDL_RenderGeometry(w.window.screen, nullptr, triangle.data(), 3, nullptr, 0);
         SDL_RenderFlush(w.window.screen);
       }},
      {"a copy blended while nothing is held",
       [](Frame&, World& w) { ASSERT_TRUE(w.blender.Blend(w.pictures[1], 30, 66, {255, 255, 255, 255})); }},
      {"the frame's clip", [](Frame&, World&) {}, {0, 0, 131, 77}},
      {"the window's size changed: a new surface where the old one was",
       [](Frame&, World& w) {
         SDL_Event event{};
         event.type = SDL_WINDOWEVENT;
         event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
         SDL_PushEvent(&event);
         SDL_FlushEvent(SDL_WINDOWEVENT);
         SDL_Surface& surface = *SDL_GetWindowSurface(SDL_RenderGetWindow(w.window.screen));
         std::memset(surface.pixels, 0x55, static_cast<std::size_t>(surface.pitch * surface.h));
       }},
  };
  const auto draw = [](ScreenBlender& blender, const Frame& frame, const std::vector<SpriteRuns>& pictures) {
    blender.Hold();
    ASSERT_TRUE(blender.ready());
    ASSERT_TRUE(blender.Clear(frame.clear));
    for (std::size_t i = 0; i < frame.copies.size(); ++i) {
      const Copy& copy = frame.copies[i];
      if (static_cast<int>(i) == frame.finishedAfter) blender.Finish();
      ASSERT_TRUE(blender.Blend(pictures[copy.picture], copy.x, copy.y, copy.mod));
      if (i % 6 == 0 && i / 6 < frame.fills.size()) {
        ASSERT_TRUE(blender.Fill(frame.fills[i / 6].first, frame.fills[i / 6].second));
      }
    }
    blender.Release();
  };
  const SDL_Color mods[] = {{255, 255, 255, 255}, {200, 120, 60, 255}, {255, 255, 255, 90}};
  Frame start;
  for (int i = 0; i < 60; ++i) {
    const std::size_t k = random() % made.size();
    start.copies.push_back({k, static_cast<int>(random() % 180) - sizes[k].x,
                            static_cast<int>(random() % 130) - sizes[k].y, mods[i % std::size(mods)]});
  }
  for (int i = 0; i < 8; ++i)
    start.fills.push_back({{static_cast<int>(random() % 150) - 10, static_cast<int>(random() % 110) - 10,
                            5 + static_cast<int>(random() % 40), 3 + static_cast<int>(random() % 30)},
                           {250, 10, 30, 160}});
  for (const Case& c : cases)
    for (unsigned helpers : {0u, 3u}) {
      OffscreenWindow window;
      if (!window.Open(170, 120)) GTEST_SKIP() << "the window's surface is not XRGB";
      SDL_Surface& surface = *SDL_GetWindowSurface(SDL_RenderGetWindow(window.screen));
      std::vector<SpriteRuns> pictures = made;
      Frame frame = start;
      SurfacePtr kept;
      {
        ScreenBlender blender(window.screen, helpers);
        World world{window, blender, pictures};
        draw(blender, frame, pictures);
        draw(blender, frame, pictures);  // the bands kept
        c.change(frame, world);
        if (frame.finishedAfter >= 0) {
          draw(blender, frame, pictures);
          frame.finishedAfter = -1;
        }
        if (c.viewport.w) SDL_RenderSetViewport(window.screen, &c.viewport);
        draw(blender, frame, pictures);
        kept.reset(SDL_ConvertSurface(&surface, surface.format, 0));
      }
      const SurfacePtr noise = Noise(random, surface.w, surface.h);
      for (int row = 0; row < surface.h; ++row)
        std::memcpy(static_cast<Uint8*>(surface.pixels) + row * surface.pitch,
                    static_cast<const Uint8*>(noise->pixels) + row * noise->pitch,
                    static_cast<std::size_t>(surface.w) * 4);
      ScreenBlender fresh(window.screen, 0);
      draw(fresh, frame, pictures);
      EXPECT_TRUE(Same(*kept, surface)) << c.what << ", helpers " << helpers;
    }
}

}  // namespace
}  // namespace engine::test
