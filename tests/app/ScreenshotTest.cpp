/*
 * Draws small pictures out of plain rectangles and checks what test::Look finds in them, without a
 * game or a display. Each Case pairs a drawing with the bars and numbers expected, and one
 * parameterised test runs them all. The helpers paint in layers, a later Fill covering an earlier
 * one. A separate test saves a picture as PNG and reads it back through ReadPicture.
 */
#include "tests/app/Screenshot.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kv {
namespace {

using test::Picture;

constexpr std::uint32_t kGrass = 0xFF3A6B35, kFill = 0xFF40D040, kBack = 0xFF301018;

// The colour under a grey light of that level.
std::uint32_t Lit(std::uint32_t colour, int light) {
  // Alpha is kept and each colour channel scaled, rounding down: 0xD0 (208) at light 235 gives
  // 191.
  std::uint32_t lit = colour & 0xFF000000;
  for (int shift : {16, 8, 0}) lit |= ((colour >> shift & 0xFF) * light / 255) << shift;
  return lit;
}

// A player's bar at (x, y), `share` of it filled, under the ambient light a
// client starts with.
void Bar(Picture& picture, int x, int y, double share = 1, int light = 235) {
  // The background is painted full width and the fill covers its left part: a share of 0.75 fills
  // 24 of 32 columns.
  const int filled = static_cast<int>(32 * share);
  picture.Fill(x, y, 32, 4, Lit(kBack, light));
  picture.Fill(x, y, filled, 4, Lit(kFill, light));
}

// A stroke of text `tall` pixels high, its outline in `edge` (none: no outline).
void Letter(Picture& picture, int x, int y, int tall, std::uint32_t ink, std::optional<std::uint32_t> edge) {
  // The edge rectangle is one pixel larger on every side, and the ink painted over it leaves just
  // that border.
  if (edge) picture.Fill(x - 1, y - 1, 5, tall + 2, *edge);
  picture.Fill(x, y, 3, tall, ink);
}

void Name(Picture& picture, int x, int y) {
  // Letters 9 pixels high stay under the 12 that a digit needs. Their red edge is no shade of
  // white or gold, so they would fail as outlined text too.
  for (int letter = 0; letter < 5; ++letter) Letter(picture, x + 6 * letter, y, 9, 0xFFFFFFFF, 0xFFFF0000);
}

// numbersOver holds one entry for each expected number, from left to right: the index of the bar
// it belongs to.
struct Case {
  std::string what;
  std::function<void(Picture&)> draw;
  std::size_t bars;
  std::vector<std::size_t> numbersOver;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const Case& picture, std::ostream* out) { *out << picture.what; }

class ScreenshotLookTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenshotLookTest, FindsTheBarsAndTheNumbersOverThem) {
  Picture picture(320, 180, kGrass);
  GetParam().draw(picture);
  const test::Sights sights = test::Look(picture);
  EXPECT_EQ(sights.healthBars.size(), GetParam().bars);
  // Comparing whole lists checks how many numbers were found as well as their bars.
  std::vector<std::size_t> over;
  for (const auto& number : sights.damageNumbers) over.push_back(number.over);
  EXPECT_EQ(over, GetParam().numbersOver);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ScreenshotLookTest,
    ::testing::Values(
        Case{"TwoBarsOneHurt",
             [](Picture& p) {
               Bar(p, 100, 100);
               Bar(p, 164, 100, 0.75);
             },
             2, {}},
        Case{"OneBar", [](Picture& p) { Bar(p, 100, 100); }, 1, {}},
        Case{"BarsAtNightAndInFullLight",
             [](Picture& p) {
               // At light 120 the fill's green is 97, still above the floor of 0x40 (64).
               Bar(p, 100, 100, 1, 120);
               Bar(p, 164, 100, 0.5, 255);
             },
             2, {}},
        Case{"NotBars",
             [](Picture& p) {
               p.Fill(10, 10, 12, 4, kFill);  // too short
               p.Fill(10, 30, 64, 4, kFill);  // too long
               p.Fill(10, 50, 32, 20, kFill);  // too tall
               p.Fill(10, 80, 32, 4, kBack);  // no health at all is no bar shown
             },
             0, {}},
        Case{"OwnDamageOverTheEasternBar",
             [](Picture& p) {
               Bar(p, 100, 100);
               Bar(p, 164, 100, 0.75);
               // The second digit starts 3 pixels after the first ends, so they join into a box 9
               // wide. Its centre, 178, is 2 from the right bar's 180 and 62 from the left bar's
               // 116.
               Letter(p, 174, 70, 14, 0xFFFFFFFF, 0xFF000000);  // two digits, one number
               Letter(p, 180, 70, 14, 0xFFFFFFFF, 0xFF000000);
             },
             2, {1}},
        Case{"OthersDamageRisenAndAside",
             [](Picture& p) {
               Bar(p, 100, 100);
               Bar(p, 164, 100, 0.75);
               // Close to both limits: the centre at 73 is 43 aside from the left bar's 116, and
               // the middle at 27 is 73 above its top.
               Letter(p, 72, 20, 14, 0xFFFFE070, 0xFF000000);
             },
             2, {0}},
        Case{"ACritStillShrinkingReachesBelowTheBar",
             [](Picture& p) {
               Bar(p, 100, 100);
               // Rows 60 to 101 cross the bar's top at 100, but the middle is 81. The outline and
               // ink hide 15 of the bar's 128 pixels, and the 113 left still pass as solid.
               Letter(p, 110, 60, 42, 0xFFFFE070, 0xFF000000);
             },
             1, {0}},
        Case{"NamesAreNoNumbers",
             [](Picture& p) {
               Bar(p, 100, 100);
               Bar(p, 164, 100);
               Name(p, 102, 88);
               Name(p, 166, 88);
             },
             2, {}},
        Case{"UnoutlinedWhiteIsNoNumber",
             [](Picture& p) {
               Bar(p, 100, 100);
               // The ink borders on grass, which is no shade of white or gold.
               Letter(p, 114, 70, 14, 0xFFFFFFFF, std::nullopt);
             },
             1, {}},
        Case{"TextUnderABarOrFarFromItIsNoNumber",
             [](Picture& p) {
               Bar(p, 100, 150);
               // One stroke for each limit: the first has its middle at 167, below the bar's top
               // at 150; the second is 165 pixels aside; the third is 123 above, more than the 96
               // allowed.
               Letter(p, 114, 160, 14, 0xFFFFFFFF, 0xFF000000);
               Letter(p, 280, 130, 14, 0xFFFFFFFF, 0xFF000000);
               Letter(p, 114, 20, 14, 0xFFFFFFFF, 0xFF000000);
             },
             1, {}},
        Case{"ANumberWithoutABar", [](Picture& p) { Letter(p, 114, 70, 14, 0xFFFFFFFF, 0xFF000000); }, 0, {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.what; });

TEST(ScreenshotTest, ReadsThePngsPixelsAndSaysWhyWhenItCannot) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "kv-screenshot-test.png";
  Picture picture(40, 20, kGrass);
  Bar(picture, 4, 8, 0.5);
  // The surface uses the picture's own pixels without copying them, so the picture must outlive
  // it, and freeing the surface leaves them in place.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 32,
                                                            picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);

  std::string problem;
  const std::optional<Picture> read = test::ReadPicture(file, problem);
  // Removed before the checks, so a failed one leaves no file behind, and the second read below
  // finds nothing at this path.
  std::filesystem::remove(file);
  ASSERT_TRUE(read) << problem;
  EXPECT_EQ(read->width, 40);
  EXPECT_EQ(read->height, 20);
  // PNG is lossless, so every pixel must match exactly, alpha included.
  EXPECT_EQ(read->pixels, picture.pixels);

  EXPECT_FALSE(test::ReadPicture(file, problem));
  EXPECT_FALSE(problem.empty());
}

}  // namespace
}  // namespace kv

