#include "render/textures/ScreenBlender.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "render/textures/SpriteRuns.h"

#if defined(__SSE2__) || (defined(__x86_64__) && defined(__GNUC__))
#include <immintrin.h>
#endif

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
  const Uint32 a = c.a, keep = 255 - a;
  const auto mix = [&](Uint32 channel, int shift) { return (channel * a / 255 + ((d >> shift) & 0xFF) * keep / 255) << shift; };
  return mix(c.r, 16) | mix(c.g, 8) | mix(c.b, 0);
}

// The columns [left, right) of rows copied past the caches, a whole vector a
// store where both ends allow it.
#if defined(__SSE2__)
void StreamFour(const Uint8* from, Uint8* to, std::size_t bytes) {
#pragma GCC unroll 4
  for (std::size_t at = 0; at < bytes; at += 16)
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + at), _mm_load_si128(reinterpret_cast<const __m128i*>(from + at)));
}
#endif
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void StreamEight(const Uint8* from, Uint8* to, std::size_t bytes) {
#pragma GCC unroll 4
  for (std::size_t at = 0; at < bytes; at += 32)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to + at),
                        _mm256_load_si256(reinterpret_cast<const __m256i*>(from + at)));
}
#endif
// Columns to draw fewer than this are blended four pixels at a time.
constexpr int kNarrow = 64;

// Stretches of rows shorter than this many bytes are stored as they are:
// streamed, their part lines would each be written out on their own.
constexpr std::size_t kStreamedFrom = 512;
void WriteOut(const SDL_Surface& band, SDL_Surface& target, int top, int rows, int left, int right) {
  const auto bytes = static_cast<std::size_t>(right - left) * sizeof(Uint32);
  const auto skipped = static_cast<std::ptrdiff_t>(left) * static_cast<std::ptrdiff_t>(sizeof(Uint32));
  const auto aligned = [&](const Uint8* from, const Uint8* to, std::size_t size) {
    return (reinterpret_cast<std::uintptr_t>(from) | reinterpret_cast<std::uintptr_t>(to) | bytes) % size == 0;
  };
  const bool streamed = bytes >= kStreamedFrom;
  for (int row = 0; row < rows; ++row) {
    const auto* from = static_cast<const Uint8*>(band.pixels) + static_cast<std::ptrdiff_t>(row) * band.pitch + skipped;
    auto* to = static_cast<Uint8*>(target.pixels) + static_cast<std::ptrdiff_t>(top + row) * target.pitch + skipped;
    if (!streamed) {
      std::memcpy(to, from, bytes);
      continue;
    }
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
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(row) * surface.pitch);
}

bool Software(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

ScreenBlender::ScreenBlender(SDL_Renderer* renderer, unsigned helpers)
    : renderer_(renderer), software_(Software(renderer)), team_(software_ ? helpers : 0), scratch_(team_.members()) {
  if (software_) SDL_AddEventWatch(Watch, this);
}

ScreenBlender::~ScreenBlender() {
  if (software_) SDL_DelEventWatch(Watch, this);
}

int ScreenBlender::Watch(void* blender, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT &&
      (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event->window.event == SDL_WINDOWEVENT_RESIZED))
    static_cast<ScreenBlender*>(blender)->resized_ = true;
  return 0;
}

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

bool ScreenBlender::Drawn::operator==(const Job& job) const {
  return kind == job.kind && colour.r == job.colour.r && colour.g == job.colour.g && colour.b == job.colour.b &&
         colour.a == job.colour.a && pixel == job.pixel && at.x == job.at.x && at.y == job.at.y && at.w == job.at.w &&
         at.h == job.at.h && runs == (job.runs ? job.runs->serial() : 0);
}

bool ScreenBlender::DrawnInto::operator==(const DrawnInto& other) const {
  return surface == other.surface && pixels == other.pixels && width == other.width && height == other.height &&
         pitch == other.pitch && clip.x == other.clip.x && clip.y == other.clip.y && clip.w == other.clip.w &&
         clip.h == other.clip.h;
}

void ScreenBlender::Hold() {
  Finish();
  held_ = Target(heldClip_);
  holding_ = true;
  if (!held_) return;
  const DrawnInto into{held_, held_->pixels, held_->w, held_->h, held_->pitch, heldClip_};
  if (resized_.exchange(false) || !(into == into_)) {
    into_ = into;
    bands_.clear();  // none shows what it drew
  }
  bands_.resize(static_cast<std::size_t>((held_->h + kBandRows - 1) / kBandRows));
  for (SurfacePtr& scratch : scratch_)
    if (!scratch || scratch->w != held_->w)
      scratch.reset(SDL_CreateRGBSurfaceWithFormat(0, held_->w, kBandRows, 32, SDL_PIXELFORMAT_RGB888));
}

void ScreenBlender::Release() {
  Finish();
  holding_ = false;
  held_ = nullptr;
}

void ScreenBlender::Add(const Job& job, int top, int bottom) {
  SDL_Rect clip{};
  SDL_Surface* surface = Into(clip);
  if (!holding_) {
    SDL_RenderFlush(renderer_);  // what SDL has queued lies under this
    Draw(job, *surface, clip, 0, surface->h, 0, surface->w);
    Forget(top, bottom);
    return;
  }
  if (jobs_.empty()) SDL_RenderFlush(renderer_);  // as above; SDL draws nothing more before Finish
  top = std::max(top, 0);
  bottom = std::min(bottom, surface->h);
  if (top >= bottom) return;
  const auto index = static_cast<std::uint32_t>(jobs_.size());
  jobs_.push_back(job);
  for (int band = top / kBandRows; band <= (bottom - 1) / kBandRows; ++band)
    bands_[static_cast<std::size_t>(band)].jobs.push_back(index);
}

void ScreenBlender::Finish() {
  if (jobs_.empty()) return;
  // What changes is seen before the helpers are woken: often only a few columns.
  std::size_t entries = 0, wide = 0;
  drawing_.clear();
  for (std::uint32_t index = 0; index < bands_.size(); ++index) {
    Band& band = bands_[index];
    if (band.jobs.empty()) continue;
    Compare(index);
    if (band.spans.empty()) {
      band.jobs.clear();
      continue;
    }
    drawing_.push_back(index);
    entries += band.jobs.size();
    if (jobs_[band.jobs.front()].kind == Kind::Clear)
      for (const auto& [left, right] : band.spans) wide += static_cast<std::size_t>(right - left);
  }
  auto draw = [this](std::size_t item, unsigned member) { DrawBand(drawing_[item], member); };
  if (wide < kSharedBands * static_cast<std::size_t>(held_->w) && entries < kSharedFrom) {
    for (std::size_t item = 0; item < drawing_.size(); ++item) draw(item, 0);
  } else {
    team_.Run(drawing_.size(), draw);
  }
  jobs_.clear();
}

std::pair<int, int> ScreenBlender::Columns(const Job& job) const {
  switch (job.kind) {
    case Kind::Runs:
      return {job.at.x, job.at.x + job.runs->width()};
    case Kind::Fill:
      return {job.at.x, job.at.x + job.at.w};
    case Kind::Clear:
      break;
  }
  return {0, held_->w};
}

void ScreenBlender::Compare(std::size_t index) {
  Band& band = bands_[index];
  std::vector<std::pair<int, int>>& spans = band.spans;
  spans.clear();
  if (!band.shows) {
    spans.push_back({0, held_->w});
    return;
  }
  const std::vector<std::uint32_t>& now = band.jobs;
  const std::vector<Drawn>& then = band.drawn;
  // In whole vectors of pixels, within the surface.
  const auto cover = [&](std::pair<int, int> columns) {
    const int left = std::max(columns.first, 0), right = std::min(columns.second, held_->w);
    if (left < right) spans.push_back({left / 8 * 8, std::min(held_->w, (right + 7) / 8 * 8)});
  };
  const auto same = [&](std::size_t was, std::size_t is) { return then[was] == jobs_[now[is]]; };
  // A pixel shows what the jobs over it draw, in order: where those are the
  // same as then, so is the pixel.
  if (now.size() == then.size()) {
    for (std::size_t i = 0; i < now.size(); ++i)
      if (!same(i, i)) {
        cover({then[i].left, then[i].right});
        cover(Columns(jobs_[now[i]]));
      }
  } else {
    const std::size_t shorter = std::min(now.size(), then.size());
    std::size_t first = 0, last = 0;  // alike at the start, and past those at the end
    while (first < shorter && same(first, first)) ++first;
    while (last < shorter - first && same(then.size() - 1 - last, now.size() - 1 - last)) ++last;
    for (std::size_t i = first; i < then.size() - last; ++i) cover({then[i].left, then[i].right});
    for (std::size_t i = first; i < now.size() - last; ++i) cover(Columns(jobs_[now[i]]));
  }
  if (spans.empty()) return;
  std::sort(spans.begin(), spans.end());
  std::size_t kept = 0;
  for (const auto& span : spans) {
    if (kept > 0 && span.first <= spans[kept - 1].second) spans[kept - 1].second = std::max(spans[kept - 1].second, span.second);
    else spans[kept++] = span;
  }
  spans.resize(kept);
  if (kept > kMostSpans) spans = {{spans.front().first, spans.back().second}};
}

void ScreenBlender::Finish(float top, float bottom) {
  Finish();
  if (bands_.empty() || SDL_GetRenderTarget(renderer_)) return;  // SDL draws into a texture, not the surface
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  constexpr float kFar = 1 << 24;
  const float low = std::min(top, bottom), high = std::max(top, bottom);
  if (scaleY != 1 || viewport.y != 0 || !(low >= -kFar) || !(high <= kFar)) return Forget(0, INT_MAX);
  // A pixel either side: SDL rounds a position its own way.
  Forget(static_cast<int>(std::floor(low)) - 1, static_cast<int>(std::ceil(high)) + 1);
}

void ScreenBlender::Finish(const std::vector<SDL_Vertex>& vertices) {
  float top = std::numeric_limits<float>::infinity(), bottom = -top;
  for (const SDL_Vertex& vertex : vertices) {
    top = std::min(top, vertex.position.y);
    bottom = std::max(bottom, vertex.position.y);
  }
  if (vertices.empty()) return Finish();
  Finish(top, bottom);
}

void ScreenBlender::Forget(int top, int bottom) {
  top = std::max(top, 0);
  if (bottom <= top) return;
  const int last = std::min((bottom - 1) / kBandRows, static_cast<int>(bands_.size()) - 1);
  for (int band = top / kBandRows; band <= last; ++band) bands_[static_cast<std::size_t>(band)].shows = false;
}

void ScreenBlender::DrawBand(std::size_t index, unsigned member) {
  Band& band = bands_[index];
  const std::vector<std::uint32_t>& list = band.jobs;
  const int top = static_cast<int>(index) * kBandRows, bottom = std::min(top + kBandRows, held_->h);
  SDL_Surface* scratch = scratch_[member].get();
  const bool whole = scratch && jobs_[list.front()].kind == Kind::Clear;
  SDL_Surface& into = whole ? *scratch : *held_;
  band.drawn.clear();
  // The spans share no pixels: each pixel still gets the jobs over it in order.
  for (const std::uint32_t at : list) {
    const Job& job = jobs_[at];
    const auto [from, to] = Columns(job);
    for (const auto& [left, right] : band.spans) {
      if (left >= to) break;
      if (right > from) Draw(job, into, heldClip_, top, bottom, left, right, whole ? top : 0);
    }
    if (whole) band.drawn.push_back({job.kind, job.colour, job.pixel, job.at, job.runs ? job.runs->serial() : 0, from, to});
  }
  band.shows = whole;
  band.jobs.clear();
  if (!whole) return;
  for (const auto& [left, right] : band.spans) WriteOut(*scratch, *held_, top, bottom - top, left, right);
#if defined(__SSE2__)
  _mm_sfence();  // the streamed rows are seen before anything reads the surface, on whichever thread drew them
#endif
}

void ScreenBlender::Draw(const Job& job, SDL_Surface& surface, const SDL_Rect& clip, int top, int bottom, int left,
                         int right, int shift) {
  const int first = std::max(clip.y, top), from = std::max(clip.x, left);
  const SDL_Rect rows{from, first - shift, std::min(clip.x + clip.w, right) - from,
                      std::min(clip.y + clip.h, bottom) - first};
  switch (job.kind) {
    case Kind::Clear: {
      const RowFill filler = Filler();
      for (int row = top; row < bottom; ++row) filler(Row(surface, row - shift) + left, right - left, job.pixel);
      break;
    }
    case Kind::Runs:
      // In a narrow stretch the copies over a pixel follow each other closely:
      // the widest lanes' masked stores would hold up the next copy's loads there.
      if (rows.h > 0 && rows.w > 0)
        job.runs->Blend(surface, rows, job.at.x, job.at.y - shift, job.colour,
                        rows.w < kNarrow ? SpriteRuns::Lanes::Four : SpriteRuns::Widest());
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
  Add({Kind::Fill, colour, 0, rect, nullptr}, rect.y, rect.y + rect.h);
  return true;
}

}  // namespace engine
