#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/textures/ScaledSprites.h"
#include "render/textures/TextureCache.h"

namespace engine::test {
namespace {

// Two software renderers side by side: what a kept copy draws must be what SDL
// draws from the sheet itself, up to SDL's own rounding of half-transparent
// pixels (its unscaled blend rounds apart from its scaled one by a few levels).
class ScaledSpritesTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 96;

  struct Target {
    SurfacePtr surface;
    SDL_Renderer* renderer = nullptr;
    TexturePtr sheet;
  };

  void SetUp() override {
    for (Target* target : {&cached_, &direct_}) {
      target->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888));
      target->renderer = SDL_CreateSoftwareRenderer(target->surface.get());
      ASSERT_NE(target->renderer, nullptr) << SDL_GetError();
    }
    // Every pixel its own colour, with alphas from clear to opaque.
    MakeSheet(12, 10, [](int x, int y) {
      return Uint32((x * 23 + y * 7) % 256) << 24 | Uint32(x * 20) << 16 | Uint32(y * 25) << 8 | Uint32((x + y) * 9);
    });
  }
  // The sheet in both renderers, and a new set of kept copies.
  template <class Painter>
  void MakeSheet(int width, int height, Painter paint) {
    scaled_.reset();
    sheet_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* pixels = static_cast<Uint32*>(sheet_->pixels);
    for (int y = 0; y < sheet_->h; ++y)
      for (int x = 0; x < sheet_->w; ++x) pixels[y * sheet_->pitch / 4 + x] = paint(x, y);
    for (Target* target : {&cached_, &direct_}) {
      target->sheet.reset(SDL_CreateTextureFromSurface(target->renderer, sheet_.get()));
      SDL_SetTextureBlendMode(target->sheet.get(), SDL_BLENDMODE_BLEND);
    }
    blender_ = std::make_unique<ScreenBlender>(cached_.renderer);
    scaled_ = std::make_unique<ScaledSprites>(cached_.renderer, *blender_);
  }
  void TearDown() override {
    scaled_.reset();
    blender_.reset();
    for (Target* target : {&cached_, &direct_}) {
      target->sheet.reset();
      SDL_DestroyRenderer(target->renderer);
    }
  }
  void Clear() {
    for (Target* target : {&cached_, &direct_}) {
      SDL_SetRenderDrawColor(target->renderer, 40, 80, 120, 255);
      SDL_RenderClear(target->renderer);
    }
  }
  void Draw(const SDL_Rect& source, const SDL_FRect& dest, SDL_Color tint) {
    SDL_SetTextureColorMod(direct_.sheet.get(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(direct_.sheet.get(), tint.a);
    scaled_->Copy(cached_.sheet.get(), source, dest, tint);
    SDL_RenderCopyF(direct_.renderer, direct_.sheet.get(), &source, &dest);
  }
  // The largest difference of a colour channel between the two pictures.
  int LargestDifference() {
    SDL_RenderFlush(cached_.renderer);
    SDL_RenderFlush(direct_.renderer);
    int largest = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const auto at = [&](const Target& t) { return static_cast<const Uint32*>(t.surface->pixels)[y * t.surface->pitch / 4 + x]; };
        for (int shift : {0, 8, 16})
          largest = std::max(largest, std::abs(static_cast<int>(at(cached_) >> shift & 0xFF) -
                                               static_cast<int>(at(direct_) >> shift & 0xFF)));
      }
    return largest;
  }

  SurfacePtr sheet_;
  Target cached_, direct_;
  std::unique_ptr<ScreenBlender> blender_;
  std::unique_ptr<ScaledSprites> scaled_;
};

TEST_F(ScaledSpritesTest, DrawsWhatTheRendererDrawsFromTheSheet) {
  struct Case {
    const char* what;
    SDL_Rect source;
    SDL_FRect dest;
    SDL_Color tint;
  };
  const std::vector<Case> cases = {
      {"one and a half times", {0, 0, 12, 10}, {10, 12, 18, 15}, {255, 255, 255, 255}},
      {"a frame of the sheet, grown", {3, 2, 6, 5}, {5.7f, 9.2f, 25.9f, 21.4f}, {255, 255, 255, 255}},
      {"shrunk", {0, 0, 12, 10}, {30, 30, 7, 5}, {255, 255, 255, 255}},
      {"tinted and faded", {0, 0, 12, 10}, {20.5f, 40.5f, 31, 23}, {200, 120, 60, 150}},
      {"half off the left and top", {0, 0, 12, 10}, {-9.5f, -7, 30, 25}, {255, 255, 255, 255}},
      {"half off the right and bottom", {2, 1, 8, 8}, {80, 83.5f, 33, 33}, {255, 255, 255, 255}},
      {"at its own size", {0, 0, 12, 10}, {50.25f, 10.75f, 12, 10}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    Clear();
    // Twice: made, then taken from what was kept.
    Draw(c.source, c.dest, c.tint);
    Draw(c.source, {c.dest.x + 3, c.dest.y + 2, c.dest.w, c.dest.h}, c.tint);
    EXPECT_LE(LargestDifference(), 3) << c.what;
  }
}

TEST_F(ScaledSpritesTest, KeepsOneCopyPerSizeAndLetsGoOfThoseNotDrawn) {
  const SDL_Rect whole{0, 0, 12, 10};
  Draw(whole, {0, 0, 24, 20}, {255, 255, 255, 255});
  Draw(whole, {30.4f, 30.6f, 24.9f, 20.2f}, {255, 255, 255, 255});  // drawn at the same whole size
  Draw(whole, {0, 40, 36, 30}, {255, 255, 255, 255});
  EXPECT_EQ(scaled_->size(), 2u);
  for (std::uint64_t frame = 0; frame < ScaledSprites::kKeptFrames; ++frame) {
    scaled_->Sweep();
    Draw(whole, {0, 0, 24, 20}, {255, 255, 255, 255});
  }
  scaled_->Sweep();
  EXPECT_EQ(scaled_->size(), 1u);
  for (std::uint64_t frame = 0; frame <= ScaledSprites::kKeptFrames; ++frame) scaled_->Sweep();
  EXPECT_EQ(scaled_->size(), 0u);
}

// A character's layer: a few pixels in a frame that is clear around them. The
// kept copy leaves out the clear margin and draws the same picture; a layer with
// nothing in it draws nothing.
TEST_F(ScaledSpritesTest, LeavesOutClearMarginsAndDrawsTheSamePicture) {
  struct Case {
    const char* what;
    SDL_FRect dest;
    SDL_Color tint;
    int tolerance;  // the scaled blend rounds apart from the unscaled one
  };
  const std::vector<Case> cases = {
      {"at its own size", {10, 12, 16, 16}, {255, 255, 255, 255}, 0},
      {"at its own size, between pixels", {40.75f, 7.5f, 16, 16}, {255, 255, 255, 255}, 0},
      {"at its own size, half off the left and top", {-6.5f, -3.25f, 16, 16}, {180, 255, 90, 200}, 0},
      {"twice its size", {30, 50, 32, 32}, {255, 255, 255, 255}, 3},
      {"grown, half off the left, tinted and faded", {-11.6f, 60.3f, 27.5f, 23.9f}, {200, 120, 60, 150}, 3},
  };
  MakeSheet(16, 16, [](int x, int y) {
    const bool inside = x >= 5 && x <= 9 && y >= 4 && y <= 11;
    return inside ? Uint32(40 + x * y * 3) << 24 | Uint32(x * 15) << 16 | Uint32(y * 20) << 8 | 200u : 0u;
  });
  for (const Case& c : cases) {
    Clear();
    scaled_->Sweep();
    Draw({0, 0, 16, 16}, c.dest, c.tint);
    scaled_->Sweep();
    const auto whole = static_cast<std::uint64_t>(c.dest.w) * static_cast<std::uint64_t>(c.dest.h);
    EXPECT_LT(scaled_->pixelsDrawn(), whole / 3) << c.what;
    Draw({0, 0, 16, 16}, {c.dest.x + 3, c.dest.y + 2, c.dest.w, c.dest.h}, c.tint);
    EXPECT_LE(LargestDifference(), c.tolerance) << c.what;
  }
  MakeSheet(16, 16, [](int, int) { return 0x00FFFFFFu; });
  Clear();
  Draw({0, 0, 16, 16}, {10, 10, 24, 24}, {255, 255, 255, 255});
  scaled_->Sweep();
  EXPECT_EQ(scaled_->pixelsDrawn(), 0u);
  EXPECT_EQ(LargestDifference(), 0);
}

}  // namespace
}  // namespace engine::test
