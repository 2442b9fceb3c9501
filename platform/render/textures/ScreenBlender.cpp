/*
 * Blends sprites, fills and clears straight into a window's surface where SDL's software renderer
 * would draw. Blend, Clear and Fill return false when there is no such surface, and the caller
 * then has to draw through SDL. Outside Hold and Release a job is drawn at once. Between them jobs
 * are kept, listed under the horizontal bands they touch, and drawn by Finish, with helpers when
 * there is enough work. Finish must therefore run before SDL draws anything over them and before
 * runs that a kept job points to are changed or destroyed.
 */
#include "render/textures/ScreenBlender.h"

#include <algorithm>
#include <cstring>

#include "render/textures/SpriteRuns.h"

#if defined(__SSE2__) || (defined(__x86_64__) && defined(__GNUC__))
#include <immintrin.h>
#endif

namespace engine {
namespace {

// A row in one colour, eight pixels a store where the processor has them.
void FillPlain(Uint32* row, int count, Uint32 pixel) { std::fill_n(row, count, pixel); }
#if defined(__x86_64__) && defined(__GNUC__)
// Compiled for AVX2 whatever the rest of the build targets, so it may be called only after the
// check in Filler.
__attribute__((target("avx2"))) void FillEight(Uint32* row, int count, Uint32 pixel) {
#pragma GCC unroll 4
  for (int i = 0; i < count; ++i) row[i] = pixel;
}
#endif
using RowFill = void (*)(Uint32*, int, Uint32);
RowFill Filler() {
#if defined(__x86_64__) && defined(__GNUC__)
  if (SpriteRuns::Widest() == SpriteRuns::Lanes::Eight) return FillEight;
#endif
  return FillPlain;
}

// SDL's blended fill: every byte the colour times its alpha, over the target
// times 255 less it, each divided by 255 with the fraction dropped; the unused byte 0.
Uint32 BlendFill(Uint32 d, SDL_Color c) {
  // A channel of 200 at alpha 128 over 100 gives 100 + 49 = 149. The two parts never exceed a +
  // keep = 255, so no channel carries into the next.
  const Uint32 a = c.a, keep = 255 - a;
  const auto mix = [&](Uint32 channel, int shift) { return (channel * a / 255 + ((d >> shift) & 0xFF) * keep / 255) << shift; };
  return mix(c.r, 16) | mix(c.g, 8) | mix(c.b, 0);
}

// Rows copied past the caches, a whole vector a store where both ends allow it.
#if defined(__SSE2__)
void StreamFour(const Uint8* from, Uint8* to, std::size_t bytes) {
#pragma GCC unroll 4
  for (std::size_t at = 0; at < bytes; at += 16)
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + at), _mm_load_si128(reinterpret_cast<const __m128i*>(from + at)));
}
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// Both addresses and the byte count must be multiples of 32: the aligned load and store fault
// otherwise, and an uneven count would run past the row.
__attribute__((target("avx2"))) void StreamEight(const Uint8* from, Uint8* to, std::size_t bytes) {
#pragma GCC unroll 4
  for (std::size_t at = 0; at < bytes; at += 32)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to + at),
                        _mm256_load_si256(reinterpret_cast<const __m256i*>(from + at)));
}
#endif
// Copies the band's first rows to the target from row top on. The band must be as wide as the
// target, since the length of a row is taken from the target.
void WriteOut(const SDL_Surface& band, SDL_Surface& target, int top, int rows) {
  const auto bytes = static_cast<std::size_t>(target.w) * sizeof(Uint32);
  const auto aligned = [&](const Uint8* from, const Uint8* to, std::size_t size) {
    // The sizes are powers of two, so the combined bits divide evenly only when both addresses and
    // the row length do. A width of 1920 gives 7680 bytes, a multiple of 32, while 1366 gives
    // 5464, which is not even one of 16 and goes to memcpy.
    return (reinterpret_cast<std::uintptr_t>(from) | reinterpret_cast<std::uintptr_t>(to) | bytes) % size == 0;
  };
  for (int row = 0; row < rows; ++row) {
    const auto* from = static_cast<const Uint8*>(band.pixels) + static_cast<std::ptrdiff_t>(row) * band.pitch;
    auto* to = static_cast<Uint8*>(target.pixels) + static_cast<std::ptrdiff_t>(top + row) * target.pitch;
#if defined(__x86_64__) && defined(__GNUC__)
    if (SpriteRuns::Widest() == SpriteRuns::Lanes::Eight && aligned(from, to, 32)) {
      StreamEight(from, to, bytes);
      continue;
    }
#endif
#if defined(__SSE2__)
    if (aligned(from, to, 16)) {
      StreamFour(from, to, bytes);
      continue;
    }
#endif
    std::memcpy(to, from, bytes);
  }
}

Uint32* Row(SDL_Surface& surface, int row) {
  // The pitch is in bytes and may be more than the width times four, so rows are stepped in bytes.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(row) * surface.pitch);
}

bool Software(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

// The team's size depends on software_ and the scratch count on the team, so the class must
// declare these members in that order. Each member gets a scratch band of its own.
ScreenBlender::ScreenBlender(SDL_Renderer* renderer, unsigned helpers)
    : renderer_(renderer), software_(Software(renderer)), team_(software_ ? helpers : 0), scratch_(team_.members()) {}

SDL_Surface* ScreenBlender::Target(SDL_Rect& clip) const {
  if (!software_) return nullptr;  // a window's surface must not be asked for under another renderer
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  // With a render target SDL draws elsewhere, and a clip rectangle set in SDL is not taken into
  // account by the clip worked out below.
  if (!window || SDL_GetRenderTarget(renderer_) || SDL_RenderIsClipEnabled(renderer_)) return nullptr;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return nullptr;
  // The software renderer of a window draws into the window's own surface.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  // The drawing code writes 32-bit pixels directly and never locks the surface.
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface)) return nullptr;
  clip = {0, 0, std::min(viewport.w, surface->w), std::min(viewport.h, surface->h)};
  return surface;
}

// While holding, the answer found by Hold is used, even when it is null. A viewport, scale or
// render target changed in between goes unnoticed until the next Hold.
SDL_Surface* ScreenBlender::Into(SDL_Rect& clip) const {
  if (!holding_) return Target(clip);
  clip = heldClip_;
  return held_;
}

void ScreenBlender::Hold() {
  // Jobs still kept belong to the surface and bands of the previous hold.
  Finish();
  held_ = Target(heldClip_);
  holding_ = true;
  if (!held_) return;
  // Rounded up, so rows left over at the bottom get a band of their own.
  bands_.resize(static_cast<std::size_t>((held_->h + kBandRows - 1) / kBandRows));
  // A scratch that could not be made stays null, and DrawBand then draws into the surface
  // directly.
  for (SurfacePtr& scratch : scratch_)
    if (!scratch || scratch->w != held_->w)
      scratch.reset(SDL_CreateRGBSurfaceWithFormat(0, held_->w, kBandRows, 32, SDL_PIXELFORMAT_RGB888));
}

void ScreenBlender::Release() {
  // DrawBand still needs held_, so the kept jobs are drawn before it is dropped.
  Finish();
  holding_ = false;
  held_ = nullptr;
}

// Callers have already checked that Into gives a surface. The rows from top up to but not
// including bottom decide which bands a kept job is listed in.
void ScreenBlender::Add(const Job& job, int top, int bottom) {
  SDL_Rect clip{};
  SDL_Surface* surface = Into(clip);
  if (!holding_) {
    SDL_RenderFlush(renderer_);  // what SDL has queued lies under this
    Draw(job, *surface, clip, 0, surface->h);
    return;
  }
  if (jobs_.empty()) SDL_RenderFlush(renderer_);  // as above; SDL draws nothing more before Finish
  // Cut to the surface, the rows can only name bands that exist.
  top = std::max(top, 0);
  bottom = std::min(bottom, surface->h);
  if (top >= bottom) return;
  const auto index = static_cast<std::uint32_t>(jobs_.size());
  jobs_.push_back(job);
  // Were a band 64 rows, a job over rows 60 to 129 would go into bands 0, 1 and 2 and add 3 to
  // kept_. Indices are appended in order, so each band draws its jobs in the order they came.
  for (int band = top / kBandRows; band <= (bottom - 1) / kBandRows; ++band)
    bands_[static_cast<std::size_t>(band)].push_back(index);
  kept_ += static_cast<std::size_t>((bottom - 1) / kBandRows - top / kBandRows + 1);
  cleared_ |= job.kind == Kind::Clear;
}

void ScreenBlender::Finish() {
  if (jobs_.empty()) return;
  auto band = [this](std::size_t index, unsigned member) { DrawBand(index, member); };
  // A small amount of work without a clear is done on the calling thread. Bands share no rows, so
  // otherwise the team can draw them in any order.
  if (!cleared_ && kept_ < kSharedFrom) {
    for (std::size_t index = 0; index < bands_.size(); ++index) band(index, 0);
  } else {
    team_.Run(bands_.size(), band);
  }
  jobs_.clear();
  kept_ = 0;
  cleared_ = false;
}

void ScreenBlender::DrawBand(std::size_t band, unsigned member) {
  std::vector<std::uint32_t>& list = bands_[band];
  const int top = static_cast<int>(band) * kBandRows, bottom = std::min(top + kBandRows, held_->h);
  SDL_Surface* scratch = scratch_[member].get();
  // A clear at the front overwrites the whole band, so nothing of the old surface is needed and
  // the band can be built up in the scratch. The scratch's row 0 then stands for the surface's row
  // top, hence the shift.
  const bool whole = scratch && !list.empty() && jobs_[list.front()].kind == Kind::Clear;
  SDL_Surface& into = whole ? *scratch : *held_;
  for (const std::uint32_t index : list) Draw(jobs_[index], into, heldClip_, top, bottom, whole ? top : 0);
  list.clear();
  if (!whole) return;
  WriteOut(*scratch, *held_, top, bottom - top);
#if defined(__SSE2__)
  _mm_sfence();  // the streamed rows are seen before anything reads the surface, on whichever thread drew them
#endif
}

void ScreenBlender::Draw(const Job& job, SDL_Surface& surface, const SDL_Rect& clip, int top, int bottom, int shift) {
  const int first = std::max(clip.y, top);
  // The part of the clip inside this band, in rows of the surface drawn into. With a clip of 600
  // rows, a band from 64 to 128 and a shift of 64, it starts at row 0 and is 64 high. Its height
  // is zero or less when the two do not meet.
  const SDL_Rect rows{clip.x, first - shift, clip.w, std::min(clip.y + clip.h, bottom) - first};
  switch (job.kind) {
    case Kind::Clear: {
      const RowFill filler = Filler();
      for (int row = top; row < bottom; ++row) filler(Row(surface, row - shift), surface.w, job.pixel);
      break;
    }
    case Kind::Runs:
      if (rows.h > 0) job.runs->Blend(surface, rows, job.at.x, job.at.y - shift, job.colour);
      break;
    case Kind::Fill: {
      SDL_Rect area{};
      const SDL_Rect at{job.at.x, job.at.y - shift, job.at.w, job.at.h};
      if (!SDL_IntersectRect(&at, &rows, &area)) break;
      for (int row = area.y; row < area.y + area.h; ++row) {
        Uint32* out = Row(surface, row) + area.x;
        for (int i = 0; i < area.w; ++i) out[i] = BlendFill(out[i], job.colour);
      }
      break;
    }
  }
}

bool ScreenBlender::Blend(const SpriteRuns& runs, int x, int y, SDL_Color mod) {
  SDL_Rect clip{};
  if (!Into(clip)) return false;
  // The job keeps a pointer to the runs, not a copy. Its width and height stay 0 because the runs
  // know their own.
  Add({Kind::Runs, mod, 0, {x, y, 0, 0}, &runs}, y, y + runs.height());
  return true;
}

bool ScreenBlender::Clear(SDL_Color colour) {
  SDL_Rect clip{};
  SDL_Surface* surface = Into(clip);
  if (!surface) return false;
  // SDL's own clear takes no notice of the clip or the viewport.
  Add({Kind::Clear, {}, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a), {}, nullptr}, 0,
      surface->h);
  return true;
}

bool ScreenBlender::Fill(const SDL_Rect& rect, SDL_Color colour) {
  SDL_Rect clip{};
  if (!Into(clip)) return false;
  // Only the rows matter for choosing bands; Draw cuts the columns to the clip.
  Add({Kind::Fill, colour, 0, rect, nullptr}, rect.y, rect.y + rect.h);
  return true;
}

}  // namespace engine
