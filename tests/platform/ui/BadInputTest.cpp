/*
 * Gives the interface oversized text, rectangles without area and numbers that are NaN, and checks
 * that it stays bounded and reports the problem. A test sets up its widgets, steps frames, then
 * reads the draw list, the pointer hits and the captured log. Message counts matter as well as
 * messages, because a fault that lasts over several frames should be logged once.
 */
#include <chrono>
#include <limits>
#include <string>

#include "UiTestWorld.h"
#include "engine/runtime/Log.h"
#include "ui/layout/ContentSizeFitter.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

using engine::LogLevel;
using engine::Vector2;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class BadInputTest : public UiTestWorld {
 protected:
  Text& Label(const std::string& text, Vector2 size = {200, 1000}) {
    RectTransform& rect = AddRect("Label", canvas, {0, 0}, size);
    Text& label = Add<Text>(rect);
    label.text = text;
    // With overflow both ways the rectangle cuts nothing off, which leaves the character limit as
    // the only bound on the glyphs.
    label.horizontalOverflow = HorizontalWrapMode::Overflow;
    label.verticalOverflow = VerticalWrapMode::Overflow;
    return label;
  }
  std::size_t GlyphsListed() {
    std::size_t count = 0;
    for (const DrawCommand& c : ui.BuildDrawList().commands()) count += c.glyphCount;
    return count;
  }
  engine::LogCapture log;
};

TEST_F(BadInputTest, AHundredThousandCharactersShowTheFirstOnesAndSayWhy) {
  Label(std::string(100000, 'x'));
  Frame();
  EXPECT_EQ(GlyphsListed(), Text::kMaxCharacters);
  Frame();
  // Called only to build the draw list a second time, which would bring out a repeated warning.
  GlyphsListed();
  EXPECT_EQ(log.Count(LogLevel::Warning, "holds 100000 characters"), 1u) << "said once";
}

TEST_F(BadInputTest, ATagBombInALabelShowsItsDeepTagsAsWritten) {
  std::string bomb;
  // One round adds 14 characters, so the label holds 140001 with the final x.
  for (int i = 0; i < 10000; ++i) bomb += "<color=red><b>";
  Text& label = Label(bomb + "x");
  auto& fitter = Add<ContentSizeFitter>(*label.rectTransform());
  // Fitting to the preferred width makes layout measure the text too, besides drawing it.
  fitter.horizontalFit = FitMode::PreferredSize;
  Frame();
  EXPECT_EQ(GlyphsListed(), Text::kMaxCharacters) << "nothing closed: every tag is text, cut at the limit";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "nests more than"));
  EXPECT_GT(label.rectTransform()->size().x, 0);
}

TEST_F(BadInputTest, RectanglesWithoutRoomDrawNothingAndTakeNoPointer) {
  Image& flat = Add<Image>(AddRect("Flat", canvas, {0, 0}, {0, 50}));
  Image& negative = Add<Image>(AddRect("Negative", canvas, {0, 0}, {-30, -30}));
  Text& label = Label("some words to wrap", {0, 0});
  label.horizontalOverflow = HorizontalWrapMode::Wrap;
  Frame();
  EXPECT_TRUE(ui.BuildDrawList().vertices().empty());
  // All three rectangles are centred on this point, the middle of the 800 by 600 screen.
  EXPECT_EQ(ui.Raycast({400, 300}), nullptr);
  EXPECT_EQ(negative.rectTransform()->size(), Vector2(0, 0));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "negative size"));
  EXPECT_GT(label.preferredHeight(), 0) << "a zero width still wraps, a glyph a line";
  (void)flat;
}

TEST_F(BadInputTest, APositionThatIsNotANumberGoesBackToTheRectanglesAndAScaleHidesIt) {
  // An offset of 50 from the canvas centre at (400, 300) gives the (450, 300) expected below.
  Image& image = Add<Image>(AddRect("Lost", canvas, {50, 0}));
  image.transform().localPosition({kNaN, 0, 0});
  Frame();
  EXPECT_EQ(ui.Raycast({450, 300}), &image) << "back at its anchored position";
  EXPECT_EQ(image.transform().position(), (engine::Vector3{450, 300, 0}));
  ui.BuildDrawList();
  EXPECT_EQ(log.Count(LogLevel::Error, "not a number"), 1u);

  image.transform().localScale({kNaN, 1, 1});
  // Two frames with the bad scale may add just one error to the one already logged.
  Frame();
  Frame();
  EXPECT_TRUE(ui.BuildDrawList().commands().empty());
  EXPECT_EQ(ui.Raycast({450, 300}), nullptr);
  image.transform().localScale({1, 1, 1});
  Frame();
  EXPECT_EQ(ui.BuildDrawList().commands().size(), 1u) << "whole again, it shows";
  EXPECT_EQ(log.Count(LogLevel::Error, "not a number"), 2u);
}

TEST_F(BadInputTest, NumbersThatAreNotNumbersAreRefusedWhereverTheyComeFrom) {
  Image& bar = Add<Image>(AddRect("Bar", canvas));
  bar.type = ImageType::Filled;
  bar.fillAmount = kNaN;
  // NaN fails every ordered comparison, so an ordinary range check may let it through.
  MouseAt({kNaN, 300});
  Press();
  Frame();
  Release();
  Frame();
  EXPECT_TRUE(ui.BuildDrawList().commands().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "fill amount"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "mouse"));
  ui.screenSize({kNaN, 100});
  // The refused call leaves the size that the fixture set.
  EXPECT_EQ(ui.screenSize(), Vector2(800, 600));
  EXPECT_FALSE(events.IsPointerOverGameObject());
}

}  // namespace
}  // namespace ui
