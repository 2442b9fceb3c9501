#include "render/textures/SpriteRuns.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__) || (defined(__x86_64__) && defined(__GNUC__))
#include <immintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// AVX2 where the processor has it, chosen while running.
#define KV_AVX2 1
#define KV_TARGET_AVX2 __attribute__((target("avx2")))
#define KV_INLINE_AVX2 __attribute__((target("avx2"), always_inline)) inline
#endif

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "a pixel's bytes are taken blue first");

// Clear stretches up to this long inside a row are blended through, where they
// change nothing, rather than end the run: fewer, longer runs for the vectors.
constexpr int kBridgedGap = 8;

// SDL's plain blend: an opaque pixel is copied whole, a clear one leaves the
// target alone; a half-transparent one gives every byte (the unused top one as
// if the source were opaque there) as s*a and d*(255-a), each shifted down
// apart, added.
Uint32 BlendPlain(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24, keep = 255 - a;
  if (a == 255) return s;
  if (a == 0) return d;
  s |= 0xFF000000u;
  Uint32 out = 0;
  for (int shift = 24; shift >= 0; shift -= 8)
    out = out << 8 | (((((s >> shift) & 0xFF) * a) >> 8) + ((((d >> shift) & 0xFF) * keep) >> 8));
  return out;
}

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

// Each kernel blends one run's pixels over the target's: `Mix` with the
// arithmetic of the blend asked for, `Sharp` (the plain blend of a run whose
// pixels are each opaque or clear) by taking the opaque ones whole.
struct OneLane {
  template <bool kPlain>
  static void Mix(const Uint32* source, Uint32* out, int count, Uint32 mods) {
    for (int i = 0; i < count; ++i)
      out[i] = kPlain ? BlendPlain(source[i], out[i]) : BlendModulated(source[i], out[i], mods);
  }
  static void Sharp(const Uint32* source, Uint32* out, int count) {
    for (int i = 0; i < count; ++i)
      if (source[i] >> 24) out[i] = source[i];
  }
};

// The same arithmetic on bytes widened to words, the pixels' halves apart.
#if defined(__SSE2__)
// Inline where called, so that the eight-lane code takes them in its own encoding.
#define KV_INLINE_SSE2 __attribute__((always_inline)) inline
KV_INLINE_SSE2 __m128i Widen(__m128i v, bool high) {
  return high ? _mm_unpackhi_epi8(v, _mm_setzero_si128()) : _mm_unpacklo_epi8(v, _mm_setzero_si128());
}
// x / 255 with the fraction dropped, exact for every product of two bytes.
KV_INLINE_SSE2 __m128i Divide255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
KV_INLINE_SSE2 __m128i Select(__m128i where, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(where, yes), _mm_andnot_si128(where, no));
}

template <bool kPlain>
KV_INLINE_SSE2 __m128i BlendFour(__m128i s, __m128i d, __m128i mod) {
  __m128i halves[2];
  if constexpr (kPlain) {
    const __m128i alpha = _mm_srli_epi32(s, 24);
    __m128i a = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i keep = _mm_xor_si128(a, _mm_set1_epi8(-1));
    const __m128i whole = _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    for (int high = 0; high < 2; ++high)
      halves[high] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(Widen(whole, high), Widen(a, high)), 8),
                                   _mm_srli_epi16(_mm_mullo_epi16(Widen(d, high), Widen(keep, high)), 8));
    const __m128i mixed = _mm_packus_epi16(halves[0], halves[1]);
    return Select(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()), d,
                  Select(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255)), s, mixed));
  } else {
    for (int high = 0; high < 2; ++high) {
      const __m128i tinted = Divide255(_mm_mullo_epi16(Widen(s, high), Widen(mod, high)));
      const __m128i a =
          _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
      halves[high] = _mm_add_epi16(Divide255(_mm_mullo_epi16(tinted, a)),
                                   Divide255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), Widen(d, high))));
    }
    return _mm_and_si128(_mm_packus_epi16(halves[0], halves[1]), _mm_set1_epi32(0x00FFFFFF));
  }
}

struct FourLanes {
  template <bool kPlain>
  static void Mix(const Uint32* source, Uint32* out, int count, Uint32 mods) {
    const __m128i mod = _mm_set1_epi32(static_cast<int>(mods));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), BlendFour<kPlain>(s, d, mod));
    }
    OneLane::Mix<kPlain>(source + i, out + i, count - i, mods);
  }
  static void Sharp(const Uint32* source, Uint32* out, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Select(_mm_srai_epi32(s, 31), s, d));
    }
    OneLane::Sharp(source + i, out + i, count - i);
  }
};
#endif

#if defined(KV_AVX2)
KV_INLINE_AVX2 __m256i Widen(__m256i v, bool high) {
  return high ? _mm256_unpackhi_epi8(v, _mm256_setzero_si256()) : _mm256_unpacklo_epi8(v, _mm256_setzero_si256());
}
KV_INLINE_AVX2 __m256i Divide255(__m256i x) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

template <bool kPlain>
KV_INLINE_AVX2 __m256i BlendEight(__m256i s, __m256i d, __m256i mod) {
  __m256i halves[2];
  if constexpr (kPlain) {
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    __m256i a = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 8));
    a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i keep = _mm256_xor_si256(a, _mm256_set1_epi8(-1));
    const __m256i whole = _mm256_or_si256(s, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    for (int high = 0; high < 2; ++high)
      halves[high] =
          _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(Widen(whole, high), Widen(a, high)), 8),
                           _mm256_srli_epi16(_mm256_mullo_epi16(Widen(d, high), Widen(keep, high)), 8));
    // Packing undoes the widening lane by lane, so the pixels keep their places.
    const __m256i mixed = _mm256_packus_epi16(halves[0], halves[1]);
    const __m256i opaque = _mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255));
    const __m256i clear = _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256());
    return _mm256_blendv_epi8(_mm256_blendv_epi8(mixed, s, opaque), d, clear);
  } else {
    for (int high = 0; high < 2; ++high) {
      const __m256i tinted = Divide255(_mm256_mullo_epi16(Widen(s, high), Widen(mod, high)));
      const __m256i a =
          _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
      halves[high] = _mm256_add_epi16(
          Divide255(_mm256_mullo_epi16(tinted, a)),
          Divide255(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), a), Widen(d, high))));
    }
    return _mm256_and_si256(_mm256_packus_epi16(halves[0], halves[1]), _mm256_set1_epi32(0x00FFFFFF));
  }
}

// An opaque pixel's top bit is set, a clear one's is not.
KV_INLINE_AVX2 __m256i SharpEight(__m256i s, __m256i d, __m256i) {
  return _mm256_blendv_epi8(d, s, _mm256_srai_epi32(s, 31));
}

// An opaque pixel of four taken whole, as SharpEight does.
KV_INLINE_AVX2 __m128i SharpFour(__m128i s, __m128i d, __m128i) {
  return _mm_blendv_epi8(d, s, _mm_srai_epi32(s, 31));
}

KV_INLINE_AVX2 __m256i Load(const Uint32* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
KV_INLINE_AVX2 __m128i LoadFour(const Uint32* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// Eight pixels at a time by `blend`, the lanes past the run neither read nor
// written. The last eight (or four) are worked out from the target before
// anything is stored and stored last, over what the others stored there, which
// is what they hold too: plain stores, where a masked one holds up the loads of
// the next copy over these pixels. Only a run under four pixels is masked.
template <__m256i (*kBlend)(__m256i, __m256i, __m256i), __m128i (*kFour)(__m128i, __m128i, __m128i)>
KV_INLINE_AVX2 void EachEight(const Uint32* source, Uint32* out, int count, __m256i mod) {
  if (count >= 8) {
    const int last = count - 8;
    const __m256i tail = kBlend(Load(source + last), Load(out + last), mod);
    for (int i = 0; i < last; i += 8)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), kBlend(Load(source + i), Load(out + i), mod));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + last), tail);
    return;
  }
  if (count >= 4) {
    const __m128i mods = _mm256_castsi256_si128(mod);
    const int last = count - 4;
    const __m128i tail = kFour(LoadFour(source + last), LoadFour(out + last), mods);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), kFour(LoadFour(source), LoadFour(out), mods));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last), tail);
    return;
  }
  const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(source), lanes);
  const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(out), lanes);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(out), lanes, kBlend(s, d, mod));
}

struct EightLanes {
  template <bool kPlain>
  KV_TARGET_AVX2 static void Mix(const Uint32* source, Uint32* out, int count, Uint32 mods) {
    EachEight<BlendEight<kPlain>, BlendFour<kPlain>>(source, out, count, _mm256_set1_epi32(static_cast<int>(mods)));
  }
  KV_TARGET_AVX2 static void Sharp(const Uint32* source, Uint32* out, int count) {
    EachEight<SharpEight, SharpFour>(source, out, count, _mm256_setzero_si256());
  }
};
#endif

// The runs from `run` to `end`, of the rows within the clip, row by row from the top.
template <class Kernel, bool kPlain, class Run>
__attribute__((always_inline)) inline void EachRun(const Run* run, const Run* end, const Uint32* pixels,
                                                   const SDL_Surface& target, const SDL_Rect& clip, int x, int y,
                                                   Uint32 mods) {
  // Read once: the stores into the target may be taken to change them.
  Uint8* const rows = static_cast<Uint8*>(target.pixels);
  const std::ptrdiff_t pitch = target.pitch;
  const int clipLeft = clip.x, clipRight = clip.x + clip.w;
  for (; run != end; ++run) {
    const int row = y + run->y, start = x + run->x;
    const int left = std::max(start, clipLeft), right = std::min(start + run->length, clipRight);
    if (left >= right) continue;
    const Uint32* source = pixels + run->first + (left - start);
    Uint32* out = reinterpret_cast<Uint32*>(rows + row * pitch) + left;
    if (kPlain && run->sharp) Kernel::Sharp(source, out, right - left);
    else Kernel::template Mix<kPlain>(source, out, right - left, mods);
  }
}

template <bool kPlain, class Run>
void RunsOne(const Run* run, const Run* end, const Uint32* pixels, const SDL_Surface& target, const SDL_Rect& clip,
             int x, int y, Uint32 mods) {
  EachRun<OneLane, kPlain>(run, end, pixels, target, clip, x, y, mods);
}
#if defined(__SSE2__)
template <bool kPlain, class Run>
void RunsFour(const Run* run, const Run* end, const Uint32* pixels, const SDL_Surface& target, const SDL_Rect& clip,
              int x, int y, Uint32 mods) {
  EachRun<FourLanes, kPlain>(run, end, pixels, target, clip, x, y, mods);
}
#endif
#if defined(KV_AVX2)
// Its kernels inlined: each run costs no call.
template <bool kPlain, class Run>
KV_TARGET_AVX2 __attribute__((flatten)) void RunsEight(const Run* run, const Run* end, const Uint32* pixels,
                                                       const SDL_Surface& target, const SDL_Rect& clip, int x, int y,
                                                       Uint32 mods) {
  EachRun<EightLanes, kPlain>(run, end, pixels, target, clip, x, y, mods);
}
#endif

template <class Run>
using Blender = void (*)(const Run*, const Run*, const Uint32*, const SDL_Surface&, const SDL_Rect&, int, int, Uint32);

template <class Run>
Blender<Run> BlenderFor(SpriteRuns::Lanes lanes, bool plain) {
  if (static_cast<int>(lanes) > static_cast<int>(SpriteRuns::Widest())) lanes = SpriteRuns::Widest();
  switch (lanes) {
#if defined(KV_AVX2)
    case SpriteRuns::Lanes::Eight:
      return plain ? RunsEight<true, Run> : RunsEight<false, Run>;
#endif
#if defined(__SSE2__)
    case SpriteRuns::Lanes::Four:
      return plain ? RunsFour<true, Run> : RunsFour<false, Run>;
#endif
    default:
      return plain ? RunsOne<true, Run> : RunsOne<false, Run>;
  }
}

}  // namespace

SpriteRuns::Lanes SpriteRuns::Widest() {
  static const Lanes widest = [] {
#if defined(KV_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return Lanes::Eight;
#endif
#if defined(__SSE2__)
    return Lanes::Four;
#else
    return Lanes::One;
#endif
  }();
  return widest;
}

SpriteRuns::SpriteRuns(const Uint32* pixels, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y) {
    const Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width;) {
      if ((row[x] >> 24) == 0) {
        ++x;
        continue;
      }
      int end = x + 1;  // past the run's last pixel that is not clear
      for (int at = end; at < width && at - end < kBridgedGap; ++at)
        if (row[at] >> 24) end = at + 1;
      const bool sharp = std::all_of(row + x, row + end, [](Uint32 pixel) { return pixel >> 24 == 0 || pixel >> 24 == 255; });
      runs_.push_back({x, y, end - x, static_cast<std::uint32_t>(pixels_.size()), sharp});
      pixels_.insert(pixels_.end(), row + x, row + end);
      x = end;
    }
  }
  rows_.resize(static_cast<std::size_t>(this->height()) + 1);
  std::uint32_t run = 0;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    while (run < runs_.size() && static_cast<std::size_t>(runs_[run].y) < row) ++run;
    rows_[row] = run;
  }
}

void SpriteRuns::Blend(SDL_Surface& target, const SDL_Rect& clip, int x, int y, SDL_Color mod, Lanes lanes) const {
  const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  const Uint32 mods = Uint32{mod.a} << 24 | Uint32{mod.r} << 16 | Uint32{mod.g} << 8 | mod.b;
  // The runs lie row by row: those above and below the clip are skipped at once.
  const std::int64_t rows = height();
  const auto top = std::clamp<std::int64_t>(std::int64_t{clip.y} - y, 0, rows);
  const auto bottom = std::clamp<std::int64_t>(std::int64_t{clip.y} + clip.h - y, top, rows);
  if (top == bottom) return;
  BlenderFor<Run>(lanes, plain)(runs_.data() + rows_[static_cast<std::size_t>(top)],
                                runs_.data() + rows_[static_cast<std::size_t>(bottom)], pixels_.data(), target, clip,
                                x, y, mods);
}

}  // namespace engine
