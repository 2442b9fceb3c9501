/*
 * Decodes a screenshot and finds the health bars and damage numbers in it by colour and shape.
 * ReadPicture yields the pixels; Look gathers connected regions of bar colour and of text ink,
 * keeps those of the right form and ties each number to a bar. IsPicture and ShowsHit turn the
 * findings into gtest results that say what was seen. Coordinates are pixels with y growing
 * downwards, so what is over a bar has the smaller y.
 */
#include "tests/app/Screenshot.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

namespace kv::test {

namespace fs = std::filesystem;

// Clipped to the picture, with the right and bottom ends exclusive: x = -2 and w = 5 fill columns
// 0 to 2.
void Picture::Fill(int x, int y, int w, int h, std::uint32_t colour) {
  for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
    for (int column = std::max(x, 0); column < std::min(x + w, width); ++column)
      pixels[static_cast<std::size_t>(row) * width + column] = colour;
}

std::optional<Picture> ReadPicture(const fs::path& file, std::string& problem) {
  SDL_Surface* shot = IMG_Load(file.c_str());
  if (!shot) {
    problem = IMG_GetError();
    return std::nullopt;
  }
  // Whatever format the file had, the pixels become 32-bit ARGB, the layout Picture holds. The
  // first surface is freed before the check, so the failing path releases it too.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(shot);
  if (!argb) {
    problem = SDL_GetError();
    return std::nullopt;
  }
  Picture picture(argb->w, argb->h, 0);
  for (int y = 0; y < argb->h; ++y) {
    // The pitch is in bytes and may be more than four times the width, so the offset is taken on a
    // byte pointer and each row is copied on its own.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    std::copy(row, row + argb->w, picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
  }
  SDL_FreeSurface(argb);
  return picture;
}

namespace {

// The players' overlays, as their templates draw them 32 pixels to a unit.
// Sprites are lit by the world's ambient light, which is grey: the bar's
// colours are found at any brightness.
constexpr std::uint32_t kBarFill = 0x40D040, kBarBack = 0x301018;
constexpr int kBarWidth = 32, kBarHeight = 4;
// Damage numbers: white over one's own player, gold over the others (and for
// crits). Text is not lit; it fades only at the end of a number's flight.
constexpr std::uint32_t kOwnDamage = 0xFFFFFF, kDamage = 0xFFE070;
// A number's digits stand 0.6 units high in the font, a name's letters 0.4: the
// tallest of those is shorter than this.
constexpr int kDigitHeight = 12, kDigitGap = 6;
// A number's middle starts half a unit over its player's collider, over the
// bar, and arcs up and to a side by up to about a unit.
constexpr int kRiseAbove = 96, kRiseAside = 48;

// Shift 16 gives red, 8 green and 0 blue. The colour tests below use just these, so alpha plays no
// part in them.
int Channel(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

bool Near(std::uint32_t pixel, std::uint32_t colour, int by) {
  for (int shift : {16, 8, 0})
    if (std::abs(Channel(pixel, shift) - Channel(colour, shift)) > by) return false;
  return true;
}

// The colour darkened (or not) by some share, as by a grey light or a blend over black.
bool Shade(std::uint32_t pixel, std::uint32_t colour, int by) {
  // The share is measured on the colour's brightest channel, where rounding weighs least. Fill
  // green 0xD0 (208) under light 120 of 255 becomes 97, a share of about 0.466; red 0x40 should
  // then be near 29.8, and the 30 found is within the tolerance of 4.
  int brightest = 16;
  for (int shift : {16, 8, 0})
    if (Channel(colour, shift) > Channel(colour, brightest)) brightest = shift;
  const double share = static_cast<double>(Channel(pixel, brightest)) / Channel(colour, brightest);
  // A grey light only darkens; the extra 0.05 allows for rounding.
  if (share > 1.05) return false;
  for (int shift : {16, 8, 0})
    if (std::abs(Channel(pixel, shift) - share * Channel(colour, shift)) > by) return false;
  return true;
}

// Black is a shade of every colour, with a share of 0. The floors, green 0x40 here and red 0x10
// for the background, keep near-black pixels from passing as parts of a bar.
bool IsFill(std::uint32_t pixel) { return Channel(pixel, 8) >= 0x40 && Shade(pixel, kBarFill, 4); }
bool IsBar(std::uint32_t pixel) { return IsFill(pixel) || (Channel(pixel, 16) >= 0x10 && Shade(pixel, kBarBack, 3)); }
// Text is not dimmed by the light, so ink is compared with the full colours, 40 either way in each
// channel.
bool IsInk(std::uint32_t pixel) { return Near(pixel, kOwnDamage, 40) || Near(pixel, kDamage, 40); }
// What borders text: its outline, and its ink blended into it.
bool IsEdge(std::uint32_t pixel) { return Shade(pixel, kOwnDamage, 12) || Shade(pixel, kDamage, 12); }

// A region's bounding box and its number of pixels; the two together tell how solid it is.
struct Blob {
  Box box;
  int count = 0;
};

// The 8-connected regions of pixels that pass `in`.
template <class In>
std::vector<Blob> Blobs(const Picture& picture, In in) {
  std::vector<bool> seen(picture.pixels.size());
  std::vector<Blob> blobs;
  std::vector<std::pair<int, int>> open;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Each unseen pixel that passes starts a new region, and the flood below takes in all of
      // that region before the scan goes on.
      if (seen[static_cast<std::size_t>(y) * picture.width + x] || !in(picture.at(x, y))) continue;
      int left = x, right = x, top = y, bottom = y, count = 0;
      // An explicit stack rather than recursion, so a region as large as the picture cannot
      // exhaust the call stack.
      open.assign({{x, y}});
      seen[static_cast<std::size_t>(y) * picture.width + x] = true;
      while (!open.empty()) {
        const auto [px, py] = open.back();
        open.pop_back();
        ++count;
        left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
        for (int ny = py - 1; ny <= py + 1; ++ny)
          for (int nx = px - 1; nx <= px + 1; ++nx) {
            if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
            const std::size_t at = static_cast<std::size_t>(ny) * picture.width + nx;
            if (seen[at] || !in(picture.pixels[at])) continue;
            // Marked when pushed, not when popped: otherwise several neighbours could push the
            // same pixel and it would be counted more than once.
            seen[at] = true;
            open.emplace_back(nx, ny);
          }
      }
      // The edges are inclusive, hence the + 1 in width and height.
      blobs.push_back({{left, top, right - left + 1, bottom - top + 1}, count});
    }
  return blobs;
}

// Tells a bar with some health from a region that is background colour alone.
bool HasFill(const Picture& picture, const Box& box) {
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x)
      if (IsFill(picture.at(x, y))) return true;
  return false;
}

// Text is drawn over a one-pixel black outline: most of what borders its ink is
// a shade of the ink.
bool Outlined(const Picture& picture, const Box& box) {
  // ring counts the pixels without ink that touch ink of this box, dark those among them that pass
  // IsEdge. The scan reaches one pixel beyond the box, where the outline of its outermost strokes
  // lies.
  int ring = 0, dark = 0;
  for (int y = box.y - 1; y <= box.y + box.h; ++y)
    for (int x = box.x - 1; x <= box.x + box.w; ++x) {
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || IsInk(picture.at(x, y))) continue;
      bool touches = false;
      for (int dy = -1; dy <= 1 && !touches; ++dy)
        for (int dx = -1; dx <= 1 && !touches; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // Only neighbours inside the box count, which also keeps the lookup within the picture.
          touches = nx >= box.x && ny >= box.y && nx < box.x + box.w && ny < box.y + box.h && IsInk(picture.at(nx, ny));
        }
      if (!touches) continue;
      ++ring;
      dark += IsEdge(picture.at(x, y));
    }
  // At least half of the ring must be edge. A stroke of 3 x 14 has a ring of 5 * 16 - 42 = 38
  // pixels, so 19 are enough. A region with no ring at all is not text.
  return ring > 0 && dark * 2 >= ring;
}

}  // namespace

Sights Look(const Picture& picture) {
  Sights sights;
  for (const Blob& blob : Blobs(picture, IsBar)) {
    const Box& box = blob.box;
    // Lets through widths of 28 to 36 and heights of 2 to 6.
    if (std::abs(box.w - kBarWidth) > 4 || box.h < kBarHeight / 2 || box.h > kBarHeight + 2) continue;
    // At least four fifths of the box must be bar pixels: for 32 x 4 that is 103 of 128, so a bar
    // partly covered by text still counts.
    if (blob.count * 5 < box.w * box.h * 4 || !HasFill(picture, box)) continue;
    sights.healthBars.push_back(box);
  }
  // The order gives each bar its index from the left. It has to be settled before the numbers are
  // matched, because they store that index.
  std::sort(sights.healthBars.begin(), sights.healthBars.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
  // Tall outlined glyphs, the digits of one number joined.
  std::vector<Box> glyphs;
  for (const Blob& blob : Blobs(picture, IsInk))
    if (blob.box.h >= kDigitHeight && Outlined(picture, blob.box)) glyphs.push_back(blob.box);
  // Sorted by left edge, so a glyph needs comparing with the latest number alone.
  std::sort(glyphs.begin(), glyphs.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
  std::vector<Box> numbers;
  for (const Box& glyph : glyphs) {
    Box* last = numbers.empty() ? nullptr : &numbers.back();
    // A glyph joins when it starts at most 6 pixels past the number's right edge and the two
    // overlap in height. After a digit at x = 174, 3 wide, the next may start at 183 at the
    // latest.
    const bool next = last && glyph.x <= last->x + last->w + kDigitGap && glyph.y < last->y + last->h &&
                      last->y < glyph.y + glyph.h;
    if (!next) {
      numbers.push_back(glyph);
      continue;
    }
    // Right and bottom are taken before y and w change, since both are worked out from the old
    // values.
    const int right = std::max(last->x + last->w, glyph.x + glyph.w);
    const int bottom = std::max(last->y + last->h, glyph.y + glyph.h);
    last->y = std::min(last->y, glyph.y);
    last->w = right - last->x;
    last->h = bottom - last->y;
  }
  for (const Box& number : numbers) {
    // Stays empty when no bar is in reach, and the number is then left out of the result.
    std::optional<std::size_t> over;
    for (std::size_t i = 0; i < sights.healthBars.size(); ++i) {
      const Box& bar = sights.healthBars[i];
      const int middle = number.y + number.h / 2, aside = std::abs(number.centreX() - bar.centreX());
      // The number's middle decides, not its lower edge, so a tall number may reach down across
      // the bar. The middle must lie above the bar's top by at most 96 pixels and be at most 48 to
      // either side.
      if (middle >= bar.y || middle < bar.y - kRiseAbove || aside > kRiseAside) continue;
      // The bar nearest sideways wins; at equal distance the strict comparison keeps the left one.
      if (!over || aside < std::abs(number.centreX() - sights.healthBars[*over].centreX())) over = i;
    }
    if (over) sights.damageNumbers.push_back({number, *over});
  }
  return sights;
}

::testing::AssertionResult IsPicture(const fs::path& file, int width, int height) {
  std::string problem;
  const std::optional<Picture> shot = ReadPicture(file, problem);
  if (!shot) return ::testing::AssertionFailure() << file << ": " << problem;
  if (shot->width != width || shot->height != height)
    return ::testing::AssertionFailure() << file << " is " << shot->width << "x" << shot->height << ", not " << width
                                         << "x" << height;
  std::set<std::uint32_t> colours;
  // Every seventh pixel each way is enough: 92 x 52 samples for 640 x 360. At least 21 different
  // colours must turn up among them.
  for (int y = 0; y < shot->height; y += 7)
    for (int x = 0; x < shot->width; x += 7) colours.insert(shot->at(x, y));
  if (colours.size() <= 20) return ::testing::AssertionFailure() << file << ": a blank or nearly blank picture";
  return ::testing::AssertionSuccess();
}

namespace {

std::string Where(const Box& box) {
  std::ostringstream text;
  text << box.w << "x" << box.h << " at (" << box.x << ", " << box.y << ")";
  return text.str();
}

}  // namespace

::testing::AssertionResult ShowsHit(const fs::path& file, std::size_t players, std::size_t hit) {
  std::string problem;
  const std::optional<Picture> shot = ReadPicture(file, problem);
  if (!shot) return ::testing::AssertionFailure() << file << ": " << problem;
  const Sights sights = Look(*shot);
  // The description is put together before the checks, so both failures and the success can carry
  // it.
  std::ostringstream seen;
  seen << "Seen: " << sights.healthBars.size() << " health bars (#40D040 on #301018 under a grey light, about "
       << kBarWidth << "x" << kBarHeight << ")";
  for (std::size_t i = 0; i < sights.healthBars.size(); ++i) seen << (i ? ", " : ": ") << Where(sights.healthBars[i]);
  seen << "; " << sights.damageNumbers.size() << " damage numbers (white or #FFE070 outlined text " << kDigitHeight
       << "+ pixels tall, rising over a bar)";
  // The message numbers the bars from 1, while `over` and `hit` count from 0.
  for (std::size_t i = 0; i < sights.damageNumbers.size(); ++i)
    seen << (i ? ", " : ": ") << Where(sights.damageNumbers[i].box) << " over bar " << sights.damageNumbers[i].over + 1;
  // The number of bars is checked first because `hit` is a position among them: with one bar
  // missing or one too many it could mean another player.
  if (sights.healthBars.size() != players)
    return ::testing::AssertionFailure() << file.filename().string() << ": not " << players
                                         << " players' health bars. " << seen.str();
  if (std::none_of(sights.damageNumbers.begin(), sights.damageNumbers.end(),
                   [&](const Sights::Number& number) { return number.over == hit; }))
    return ::testing::AssertionFailure() << file.filename().string() << ": no damage number over health bar "
                                         << hit + 1 << " from the left. " << seen.str();
  return ::testing::AssertionSuccess() << seen.str();
}

}  // namespace kv::test
