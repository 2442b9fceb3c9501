#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/textures/ScaledSprites.h"
#include "render/textures/TextureCache.h"
#include "tests/platform/render/OffscreenWindow.h"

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
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 20, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* pixels = static_cast<Uint32*>(sheet->pixels);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x) {
        const Uint32 alpha = x < 2 || y < 1 || y > 13 ? 0 : y % 4 == 0 ? 255 : y % 4 == 1 ? 0 : (x * 53 + y * 31) % 256;
        pixels[y * sheet->pitch / 4 + x] = alpha << 24 | Uint32(x * 13) << 16 | Uint32(255 - y * 9) << 8 | Uint32(x * y);
      }
    for (auto [renderer, texture] : {std::pair{screen_, &screenSheet_}, std::pair{sdl_, &sdlSheet_}}) {
      texture->reset(SDL_CreateTextureFromSurface(renderer, sheet.get()));
      SDL_SetTextureBlendMode(texture->get(), SDL_BLENDMODE_BLEND);
    }
    scaled_ = std::make_unique<ScaledSprites>(screen_);
  }
  void TearDown() override {
    scaled_.reset();
    screenSheet_.reset();
    sdlSheet_.reset();
  }
  // The copy through the kept copies on the window, and as SDL draws that copy
  // (a scaled one SDL scales once, then copies 1:1).
  void Draw(const SDL_Rect& source, const SDL_FRect& dest, SDL_Color tint) {
    SDL_SetTextureColorMod(screenSheet_.get(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(screenSheet_.get(), tint.a);
    scaled_->Copy(screenSheet_.get(), source, dest);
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

// A camera drawing into a texture is drawn by SDL itself, and the window after it
// by the runs again.
TEST_F(SpriteRunsTest, LeavesDrawingIntoTexturesToTheRenderer) {
  TexturePtr target(SDL_CreateTexture(screen_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 32, 32));
  SDL_SetRenderTarget(screen_, target.get());
  SDL_SetRenderDrawColor(screen_, 0, 0, 0, 255);
  SDL_RenderClear(screen_);
  SDL_SetTextureColorMod(screenSheet_.get(), 255, 255, 255);
  SDL_SetTextureAlphaMod(screenSheet_.get(), 255);
  scaled_->Copy(screenSheet_.get(), {0, 0, 20, 16}, {4, 4, 20, 16});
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

}  // namespace
}  // namespace engine::test
