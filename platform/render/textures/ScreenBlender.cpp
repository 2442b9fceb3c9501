#include "render/textures/ScreenBlender.h"

#include <algorithm>

#include "render/textures/SpriteRuns.h"

namespace engine {
namespace {

// A row in one colour, eight pixels a store where the processor has them.
void FillPlain(Uint32* row, int count, Uint32 pixel) { std::fill_n(row, count, pixel); }
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void FillEight(Uint32* row, int count, Uint32 pixel) {
#pragma GCC unroll 4
  for (int i = 0; i < count; ++i) row[i] = pixel;
}
#endif
using Fill = void (*)(Uint32*, int, Uint32);
Fill Filler() {
#if defined(__x86_64__) && defined(__GNUC__)
  if (SpriteRuns::Widest() == SpriteRuns::Lanes::Eight) return FillEight;
#endif
  return FillPlain;
}

bool Software(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

ScreenBlender::ScreenBlender(SDL_Renderer* renderer) : renderer_(renderer), software_(Software(renderer)) {}

SDL_Surface* ScreenBlender::Target(SDL_Rect& clip) const {
  if (!software_) return nullptr;  // a window's surface must not be asked for under another renderer
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (!window || SDL_GetRenderTarget(renderer_) || SDL_RenderIsClipEnabled(renderer_)) return nullptr;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return nullptr;
  // The software renderer of a window draws into the window's own surface.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface)) return nullptr;
  clip = {0, 0, std::min(viewport.w, surface->w), std::min(viewport.h, surface->h)};
  return surface;
}

SDL_Surface* ScreenBlender::Into(SDL_Rect& clip) const {
  if (!holding_) return Target(clip);
  clip = heldClip_;
  return held_;
}

void ScreenBlender::Hold() {
  held_ = Target(heldClip_);
  holding_ = true;
}

void ScreenBlender::Release() {
  holding_ = false;
  held_ = nullptr;
}

bool ScreenBlender::Blend(const SpriteRuns& runs, int x, int y, SDL_Color mod) {
  SDL_Rect clip{};
  SDL_Surface* surface = Into(clip);
  if (!surface) return false;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies under this
  runs.Blend(*surface, clip, x, y, mod);
  return true;
}

bool ScreenBlender::Clear(SDL_Color colour) {
  SDL_Rect clip{};
  SDL_Surface* surface = Into(clip);
  if (!surface) return false;
  SDL_RenderFlush(renderer_);  // in order with what SDL has queued, as its own clear would be
  const Uint32 fill = SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a);
  auto* const pixels = static_cast<Uint8*>(surface->pixels);
  const Fill filler = Filler();
  for (int row = 0; row < surface->h; ++row)
    filler(reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(row) * surface->pitch), surface->w, fill);
  return true;
}

}  // namespace engine
