#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "render/textures/ScaledSprites.h"
#include "render/textures/ScreenBlender.h"
#include "render/textures/TextureCache.h"
#include "tests/platform/render/OffscreenWindow.h"
#include "tests/platform/render/RandomPictures.h"

namespace engine::test {
namespace {

// The kept copies blended straight into an offscreen window's surface against
// SDL's software renderer drawing the same copies into a surface of the same
// kind: every colour of the two pictures must agree (the unused top byte aside).
class SpriteRunsTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96, kHeight = 64;

  void SetUp() override {
    if (!window_.Open(kWidth, kHeight)) GTEST_SKIP() << "the window's surface is not XRGB";
    screen_ = window_.screen;
    sdl_ = window_.alone;
    // Every alpha from clear to opaque, rows of clear and of opaque pixels
    // between, and a clear margin.
    MakeSheet([](int x, int y) -> Uint32 {
      return x < 2 || y < 1 || y > 13 ? 0 : y % 4 == 0 ? 255 : y % 4 == 1 ? 0 : (x * 53 + y * 31) % 256;
    });
  }
  // A 20 by 16 sheet of the alphas given, on both renderers, and new kept copies of it.
  template <class Alpha>
  void MakeSheet(Alpha alphaAt) {
    scaled_.reset();
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 20, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* pixels = static_cast<Uint32*>(sheet->pixels);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x)
        pixels[y * sheet->pitch / 4 + x] = alphaAt(x, y) << 24 | Uint32(x * 13) << 16 | Uint32(255 - y * 9) << 8 | Uint32(x * y);
    for (auto [renderer, texture] : {std::pair{screen_, &screenSheet_}, std::pair{sdl_, &sdlSheet_}}) {
      texture->reset(SDL_CreateTextureFromSurface(renderer, sheet.get()));
      SDL_SetTextureBlendMode(texture->get(), SDL_BLENDMODE_BLEND);
    }
    if (!blender_) blender_ = std::make_unique<ScreenBlender>(screen_);
    scaled_ = std::make_unique<ScaledSprites>(screen_, *blender_);
  }
  void TearDown() override {
    scaled_.reset();
    blender_.reset();
    screenSheet_.reset();
    sdlSheet_.reset();
  }
  // The copy through the kept copies on the window, and as SDL draws that copy
  // (a scaled one SDL scales once, then copies 1:1).
  void Draw(const SDL_Rect& source, const SDL_FRect& dest, SDL_Color tint) {
    scaled_->Copy(screenSheet_.get(), source, dest, tint);
    const int width = static_cast<int>(dest.w), height = static_cast<int>(dest.h);
    TexturePtr copy(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    SDL_SetTextureBlendMode(sdlSheet_.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(sdl_, copy.get());
    SDL_RenderCopy(sdl_, sdlSheet_.get(), &source, nullptr);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(copy.get(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(copy.get(), tint.a);
    const SDL_Rect at{static_cast<int>(dest.x), static_cast<int>(dest.y), width, height};
    SDL_RenderCopy(sdl_, copy.get(), nullptr, &at);
    SDL_RenderFlush(sdl_);
  }
  // Drawn by SDL on both, over and under the copies.
  void Fill(const SDL_Rect& rect, SDL_Color colour) {
    for (SDL_Renderer* renderer : {screen_, sdl_}) {
      SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_RenderFillRect(renderer, &rect);
    }
  }
  void Clear() { window_.Clear({40, 80, 120, 255}); }
  int Differences() { return window_.Differences(); }

  OffscreenWindow window_;
  SDL_Renderer* screen_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  TexturePtr screenSheet_, sdlSheet_;
  std::unique_ptr<ScreenBlender> blender_;
  std::unique_ptr<ScaledSprites> scaled_;
};

TEST_F(SpriteRunsTest, BlendsWhatTheSoftwareRendererBlends) {
  struct Case {
    const char* what;
    SDL_Rect source;
    SDL_FRect dest;
    SDL_Color tint;
  };
  const SDL_Rect whole{0, 0, 20, 16};
  const std::vector<Case> cases = {
      {"at its own size", whole, {10, 12, 20, 16}, {255, 255, 255, 255}},
      {"between pixels", whole, {40.75f, 7.5f, 20, 16}, {255, 255, 255, 255}},
      {"a frame with no clear margin", {2, 2, 18, 11}, {12, 14, 18, 11}, {255, 255, 255, 255}},
      {"tinted", whole, {30, 20, 20, 16}, {200, 120, 60, 255}},
      {"faded", whole, {30, 20, 20, 16}, {255, 255, 255, 90}},
      {"tinted and faded, grown", whole, {5.5f, 30.2f, 31.7f, 25}, {10, 250, 128, 200}},
      {"shrunk", whole, {50, 40, 13, 9}, {255, 255, 255, 255}},
      {"off the left and top", whole, {-9.5f, -7.25f, 20, 16}, {255, 255, 255, 255}},
      {"off the right and bottom, tinted", whole, {85, 55, 24, 20}, {90, 80, 70, 128}},
      {"fully clear", whole, {20, 20, 20, 16}, {255, 255, 255, 0}},
  };
  for (const Case& c : cases) {
    Clear();
    // Twice over itself and over what SDL drew between: made, then taken from what was kept.
    Draw(c.source, c.dest, c.tint);
    Fill({static_cast<int>(c.dest.x) + 4, static_cast<int>(c.dest.y) + 3, 9, 7}, {250, 10, 30, 160});
    Draw(c.source, {c.dest.x + 3, c.dest.y + 2, c.dest.w, c.dest.h}, c.tint);
    Fill({static_cast<int>(c.dest.x) + 6, static_cast<int>(c.dest.y) + 5, 9, 7}, {20, 240, 30, 255});
    EXPECT_EQ(Differences(), 0) << c.what;
  }
}

// Short clear stretches inside a row, blended through, and long ones, skipped,
// leave the pixels under them as SDL leaves them.
TEST_F(SpriteRunsTest, ClearStretchesInsideRowsLeaveTheTargetAlone) {
  MakeSheet([](int x, int y) -> Uint32 {
    if (y % 3 == 0 && x >= 6) return 0;  // longer than any run spans
    return x % 5 == 2 || x % 7 == 4 ? 0 : 40 + (x * 37 + y * 11) % 216;
  });
  for (SDL_Color tint : {SDL_Color{255, 255, 255, 255}, SDL_Color{200, 120, 60, 170}}) {
    Clear();
    Draw({0, 0, 20, 16}, {10, 12, 20, 16}, tint);
    Fill({14, 15, 9, 7}, {250, 10, 30, 160});
    Draw({0, 0, 20, 16}, {13, 14, 20, 16}, tint);
    Draw({0, 0, 20, 16}, {-7, 40, 20, 16}, tint);
    EXPECT_EQ(Differences(), 0) << int{tint.a};
  }
}

// A camera drawing into a texture is drawn by SDL itself, and the window after it
// by the runs again.
TEST_F(SpriteRunsTest, LeavesDrawingIntoTexturesToTheRenderer) {
  TexturePtr target(SDL_CreateTexture(screen_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 32, 32));
  SDL_SetRenderTarget(screen_, target.get());
  SDL_SetRenderDrawColor(screen_, 0, 0, 0, 255);
  SDL_RenderClear(screen_);
  scaled_->Copy(screenSheet_.get(), {0, 0, 20, 16}, {4, 4, 20, 16}, {255, 255, 255, 255});
  std::vector<Uint32> drawn(32 * 32);
  SDL_RenderReadPixels(screen_, nullptr, SDL_PIXELFORMAT_ARGB8888, drawn.data(), 32 * 4);
  SDL_SetRenderTarget(screen_, nullptr);
  int lit = 0;
  for (Uint32 pixel : drawn) lit += (pixel & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 100);
  Clear();
  Draw({0, 0, 20, 16}, {10, 12, 20, 16}, {255, 255, 255, 255});
  EXPECT_EQ(Differences(), 0);
}

// Four and eight pixels at once draw every bit the plain loop draws, the unused
// top byte included, on copies clipped on every side, plain, tinted and faded.
TEST(SpriteRunsLanes, EveryWidthDrawsWhatThePlainLoopDraws) {
  std::mt19937 random(7);
  std::vector<SDL_Point> sizes;
  const std::vector<SpriteRuns> pictures = Pictures(random, sizes);
  const SDL_Color mods[] = {{255, 255, 255, 255}, {200, 120, 60, 255}, {255, 255, 255, 90}, {10, 250, 128, 200},
                            {255, 255, 255, 0}, {0, 0, 0, 255}};
  const SDL_Rect clip{3, 2, 57, 41};
  for (SpriteRuns::Lanes lanes : {SpriteRuns::Lanes::Four, SpriteRuns::Lanes::Eight}) {
    if (static_cast<int>(lanes) > static_cast<int>(SpriteRuns::Widest())) continue;  // not on this processor
    SurfacePtr plain = Noise(random, 64, 48);
    SurfacePtr wide(SDL_ConvertSurface(plain.get(), plain->format, 0));
    for (int copy = 0; copy < 400; ++copy) {
      const std::size_t k = random() % pictures.size();
      const int x = static_cast<int>(random() % 90) - sizes[k].x, y = static_cast<int>(random() % 70) - sizes[k].y;
      const SDL_Color mod = mods[copy % std::size(mods)];
      pictures[k].Blend(*plain, clip, x, y, mod, SpriteRuns::Lanes::One);
      pictures[k].Blend(*wide, clip, x, y, mod, lanes);
      ASSERT_TRUE(Same(*plain, *wide)) << static_cast<int>(lanes) << " lanes, copy " << copy;
    }
  }
}

// Its clear is SDL's, to the unused top byte.
TEST_F(SpriteRunsTest, ClearsAsTheRendererClears) {
  SDL_SetRenderDrawColor(screen_, 12, 34, 56, 78);
  SDL_RenderClear(screen_);
  SDL_RenderFlush(screen_);
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_RenderGetWindow(screen_));
  const SurfacePtr byRenderer(SDL_ConvertSurface(surface, surface->format, 0));
  std::memset(surface->pixels, 0x5A, static_cast<std::size_t>(surface->pitch * surface->h));
  ASSERT_TRUE(blender_->Clear({12, 34, 56, 78}));
  EXPECT_TRUE(Same(*byRenderer, *surface));
}

}  // namespace
}  // namespace engine::test
