#include "render/textures/SpriteRuns.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "a pixel's bytes are taken blue first");

// Four pixels as sixteen bytes (blue, green, red, alpha each), and eight bytes
// of them widened to words for the products.
using Bytes = std::uint8_t __attribute__((vector_size(16)));
using HalfBytes = std::uint8_t __attribute__((vector_size(8)));
using Words = std::uint16_t __attribute__((vector_size(16)));
constexpr int kVectorPixels = 4;

Words Low(Bytes v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7), Words); }
Words High(Bytes v) {
  return __builtin_convertvector(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15), Words);
}
Bytes Join(Words low, Words high) {
  const HalfBytes l = __builtin_convertvector(low, HalfBytes), h = __builtin_convertvector(high, HalfBytes);
  return __builtin_shufflevector(l, h, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
// Each pixel's alpha in all four of its bytes.
Bytes Alphas(Bytes v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15); }
Words Alphas(Words v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7); }
// x / 255 with the fraction dropped, exact for every product of two bytes.
Words Divide255(Words x) { return (x + 1 + (x >> 8)) >> 8; }
Bytes Load(const Uint32* at) {
  Bytes v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
void Store(Uint32* at, Bytes v) { std::memcpy(at, &v, sizeof v); }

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
Words MixPlain(Words s, Words a, Words d, Words keep) { return ((s * a) >> 8) + ((d * keep) >> 8); }
Bytes BlendPlain(Bytes s, Bytes d) {
  const Bytes a = Alphas(s), keep = 255 - a;
  const Bytes whole = s | Bytes{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  const Bytes mixed =
      Join(MixPlain(Low(whole), Low(a), Low(d), Low(keep)), MixPlain(High(whole), High(a), High(d), High(keep)));
  const Bytes opaque = reinterpret_cast<Bytes>(a == 255);
  return (s & opaque) | (mixed & ~opaque);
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
Words MixModulated(Words s, Words d, Words mod) {
  const Words tinted = Divide255(s * mod), a = Alphas(tinted);
  return Divide255(tinted * a) + Divide255((255 - a) * d);
}
Bytes BlendModulated(Bytes s, Bytes d, Bytes mod) {
  const Bytes colours{255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0};
  return Join(MixModulated(Low(s), Low(d), Low(mod)), MixModulated(High(s), High(d), High(mod))) & colours;
}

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
  const Bytes modBytes{mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a,
                       mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a};
  for (const Run& run : runs_) {
    const int row = y + run.y;
    if (row < clip.y || row >= clip.y + clip.h) continue;
    const int left = std::max(x + run.x, clip.x), right = std::min(x + run.x + run.length, clip.x + clip.w);
    if (left >= right) continue;
    const Uint32* source = pixels_.data() + run.first + (left - x - run.x);
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) +
                                            static_cast<std::ptrdiff_t>(row) * target.pitch) + left;
    const int count = right - left;
    int i = 0;
    if (plain) {
      for (; i + kVectorPixels <= count; i += kVectorPixels) Store(out + i, BlendPlain(Load(source + i), Load(out + i)));
      for (; i < count; ++i) out[i] = BlendPlain(source[i], out[i]);
    } else {
      for (; i + kVectorPixels <= count; i += kVectorPixels)
        Store(out + i, BlendModulated(Load(source + i), Load(out + i), modBytes));
      for (; i < count; ++i) out[i] = BlendModulated(source[i], out[i], mods);
    }
  }
}

}  // namespace engine
