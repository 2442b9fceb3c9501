#include "render/textures/SpriteRuns.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "a pixel's bytes are taken blue first");

#if defined(__SSE2__)
// Four pixels at once, bytes widened to words for the products.
constexpr int kVectorPixels = 4;

__m128i Widen(__m128i v, bool high) {
  return high ? _mm_unpackhi_epi8(v, _mm_setzero_si128()) : _mm_unpacklo_epi8(v, _mm_setzero_si128());
}
// x / 255 with the fraction dropped, exact for every product of two bytes.
__m128i Divide255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
__m128i Product(__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); }
#endif

// SDL's plain blend: an opaque pixel is copied whole; a half-transparent one
// gives every byte (the unused top one as if the source were opaque there) as
// s*a and d*(255-a), each shifted down apart, added.
Uint32 BlendPlain(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24, keep = 255 - a;
  if (a == 255) return s;
  s |= 0xFF000000u;
  Uint32 out = 0;
  for (int shift = 24; shift >= 0; shift -= 8)
    out = out << 8 | (((((s >> shift) & 0xFF) * a) >> 8) + ((((d >> shift) & 0xFF) * keep) >> 8));
  return out;
}
#if defined(__SSE2__)
__m128i BlendPlain(__m128i s, __m128i d) {
  const __m128i alpha = _mm_srli_epi32(s, 24);
  __m128i a = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
  a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  const __m128i keep = _mm_xor_si128(a, _mm_set1_epi8(-1));
  const __m128i whole = _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  __m128i halves[2];
  for (int high = 0; high < 2; ++high)
    halves[high] = _mm_add_epi16(_mm_srli_epi16(Product(Widen(whole, high), Widen(a, high)), 8),
                                 _mm_srli_epi16(Product(Widen(d, high), Widen(keep, high)), 8));
  const __m128i mixed = _mm_packus_epi16(halves[0], halves[1]);
  const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
  return _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, mixed));
}
#endif

// SDL's modulating blend: the source times the colour and alpha, then times
// its alpha, over the target times 255 less it, each product divided by 255
// with the fraction dropped; the unused byte is 0.
Uint32 BlendModulated(Uint32 s, Uint32 d, Uint32 mod) {
  const Uint32 a = (s >> 24) * (mod >> 24) / 255;
  Uint32 out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const Uint32 channel = ((s >> shift) & 0xFF) * ((mod >> shift) & 0xFF) / 255 * a / 255;
    out = out << 8 | (channel + (255 - a) * ((d >> shift) & 0xFF) / 255);
  }
  return out;
}
#if defined(__SSE2__)
__m128i BlendModulated(__m128i s, __m128i d, __m128i mod) {
  __m128i halves[2];
  for (int high = 0; high < 2; ++high) {
    const __m128i tinted = Divide255(Product(Widen(s, high), Widen(mod, high)));
    const __m128i a =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    halves[high] = _mm_add_epi16(Divide255(Product(tinted, a)),
                                 Divide255(Product(_mm_sub_epi16(_mm_set1_epi16(255), a), Widen(d, high))));
  }
  return _mm_and_si128(_mm_packus_epi16(halves[0], halves[1]), _mm_set1_epi32(0x00FFFFFF));
}
#endif

}  // namespace

SpriteRuns::SpriteRuns(const Uint32* pixels, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y) {
    const Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width;) {
      if ((row[x] >> 24) == 0) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < width && (row[end] >> 24) != 0) ++end;
      runs_.push_back({x, y, end - x, static_cast<std::uint32_t>(pixels_.size())});
      pixels_.insert(pixels_.end(), row + x, row + end);
      x = end;
    }
  }
}

void SpriteRuns::Blend(SDL_Surface& target, const SDL_Rect& clip, int x, int y, SDL_Color mod) const {
  const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  const Uint32 mods = Uint32{mod.a} << 24 | Uint32{mod.r} << 16 | Uint32{mod.g} << 8 | mod.b;
#if defined(__SSE2__)
  const __m128i modPixels = _mm_set1_epi32(static_cast<int>(mods));
#endif
  Uint8* const pixels = static_cast<Uint8*>(target.pixels);
  for (const Run& run : runs_) {
    const int row = y + run.y;
    if (row < clip.y || row >= clip.y + clip.h) continue;
    const int left = std::max(x + run.x, clip.x), right = std::min(x + run.x + run.length, clip.x + clip.w);
    if (left >= right) continue;
    const Uint32* source = pixels_.data() + run.first + (left - x - run.x);
    Uint32* out = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(row) * target.pitch) + left;
    const int count = right - left;
    int i = 0;
#if defined(__SSE2__)
    const auto load = [](const Uint32* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    for (; i + kVectorPixels <= count; i += kVectorPixels) {
      const __m128i blended = plain ? BlendPlain(load(source + i), load(out + i))
                                    : BlendModulated(load(source + i), load(out + i), modPixels);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
    }
#endif
    for (; i < count; ++i) out[i] = plain ? BlendPlain(source[i], out[i]) : BlendModulated(source[i], out[i], mods);
  }
}

}  // namespace engine
