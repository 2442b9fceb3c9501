/*
 * Checks how styled text is broken into lines, measured and placed in a box. A helper parses the
 * text and builds the layout with monospace metrics, so widths and heights can be worked out by
 * counting characters. Placing is a separate step after building and can be repeated on the same
 * layout with another box or alignment.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/text/MonospaceFontMetrics.h"
#include "ui/text/TextLayout.h"

namespace ui {
namespace {

// Size 16 in the monospace metrics: every glyph 8 wide, lines 20 high.
class TextLayoutTest : public ::testing::Test {
 protected:
  // A negative wrap width means no wrapping. When markup is given it replaces the text and is
  // parsed for tags; otherwise the text is taken literally.
  TextLayout Lay(std::string_view text, float wrap, std::string_view markup = {}) {
    TextStyle base;
    base.size = 16;
    // Overwrites the fixture's styled text, so LineText is right only for the layout built last.
    RichText::Parse(markup.empty() ? text : markup, base, !markup.empty(), styled);
    TextLayout layout;
    layout.Build(styled, "", metrics, wrap, 1);
    return layout;
  }
  std::u32string LineText(const TextLayout& layout, std::size_t line) {
    const auto& l = layout.lines()[line];
    return styled.characters.substr(l.firstGlyph, l.glyphCount);
  }

  MonospaceFontMetrics metrics;
  StyledText styled;
};

TEST_F(TextLayoutTest, WrapsAfterTheLastBlankThatFitsAndBreaksWordsLongerThanTheWidth) {
  // Seven glyphs need 56 and only 48 are there, so the line breaks after the blank and "bbb" moves
  // down as a whole.
  TextLayout words = Lay("aaa bbb", 48);
  ASSERT_EQ(words.lines().size(), 2u);
  EXPECT_EQ(LineText(words, 0), U"aaa ");
  EXPECT_FLOAT_EQ(words.lines()[0].width, 24) << "the trailing blank is not counted";
  EXPECT_FLOAT_EQ(words.glyphs()[4].x, 0) << "the carried word starts its line";

  TextLayout exact = Lay("abcdef", 48);
  EXPECT_EQ(exact.lines().size(), 1u) << "a text exactly as wide as the width fits";

  TextLayout long_ = Lay("abcdefghij", 32);
  // Four glyphs fit in 32, so ten make lines of 4, 4 and 2, and three lines of 20 are 60 high.
  ASSERT_EQ(long_.lines().size(), 3u);
  EXPECT_EQ(LineText(long_, 2), U"ij");
  EXPECT_FLOAT_EQ(long_.width(), 32);
  EXPECT_FLOAT_EQ(long_.height(), 60);
}

TEST_F(TextLayoutTest, LineBreaksMakeLinesEvenEmptyOnes) {
  TextLayout layout = Lay("a\n\nb\n", -1);
  // A break ends its line and opens another, so the one at the very end leaves an empty fourth
  // line. Only a text with no characters has no lines at all.
  ASSERT_EQ(layout.lines().size(), 4u);
  EXPECT_FLOAT_EQ(layout.lines()[1].height, 20) << "an empty line is as tall as its text";
  EXPECT_EQ(layout.lines()[3].glyphCount, 0u);
  // The text has five characters, 0 to 4, so 5 is the caret position behind the last of them.
  EXPECT_EQ(layout.LineOf(5), 3u) << "the caret after the last break is on the last line";
  EXPECT_EQ(layout.LineOf(2), 1u);
  EXPECT_TRUE(Lay("", -1).lines().empty());
}

TEST_F(TextLayoutTest, AZeroWidthStillEndsWithAGlyphALine) {
  TextLayout layout = Lay("abc", 0);
  // A line takes at least one glyph even when it does not fit; otherwise breaking would make no
  // progress.
  EXPECT_EQ(layout.lines().size(), 3u);
}

TEST_F(TextLayoutTest, LargerTagsMakeTallerLines) {
  TextLayout layout = Lay("", -1, "a<size=32>B</size>");
  ASSERT_EQ(layout.lines().size(), 1u);
  // The tallest style sets the line: size 32 is twice the base size, so its height is 40 where the
  // base has 20, and its ascent is 32.
  EXPECT_FLOAT_EQ(layout.lines()[0].height, 40);
  EXPECT_FLOAT_EQ(layout.lines()[0].ascent, 32);
  EXPECT_FLOAT_EQ(layout.width(), 8 + 16);
}

TEST_F(TextLayoutTest, PlacesLinesByAlignmentAndTruncatesWhatDoesNotFit) {
  TextLayout layout = Lay("ab", -1);
  layout.Place(100, 100, TextAnchor::MiddleCenter, true);
  // The text is 16 x 20 in a box of 100 x 100: centred, that leaves (100 - 16) / 2 = 42 on the
  // left and (100 - 20) / 2 = 40 above. At the lower right the whole remainder goes there, 84 and
  // 80.
  EXPECT_FLOAT_EQ(layout.lines()[0].left, 42);
  EXPECT_FLOAT_EQ(layout.lines()[0].top, 40);
  layout.Place(100, 100, TextAnchor::LowerRight, true);
  EXPECT_FLOAT_EQ(layout.lines()[0].left, 84);
  EXPECT_FLOAT_EQ(layout.lines()[0].top, 80);

  TextLayout three = Lay("a\nb\nc", -1);
  three.Place(100, 45, TextAnchor::UpperLeft, true);
  // Two lines take 40 of the 45 and a third would need 60, so it is left out whole. Without
  // truncation all three stay visible and run over the box.
  EXPECT_EQ(three.visibleLines(), 2u);
  three.Place(100, 45, TextAnchor::UpperLeft, false);
  EXPECT_EQ(three.visibleLines(), 3u);
}

}  // namespace
}  // namespace ui
