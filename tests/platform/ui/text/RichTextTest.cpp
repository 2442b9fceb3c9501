/*
 * Checks how markup becomes a run of characters with a style for each. Both helpers wrap the
 * parser: one runs it from the default style, the other turns the resulting characters back into
 * UTF-8 so they can be compared with plain literals. The table covers which tags vanish and which
 * stay visible, and the single tests cover styles, colours, broken bytes and very deep nesting.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/text/RichText.h"
#include "engine/text/Utf8.h"

namespace ui {
namespace {

std::string Shown(const StyledText& text) { return engine::utf8::Encode(text.characters); }

StyledText Parse(std::string_view markup, bool rich = true) {
  StyledText out;
  RichText::Parse(markup, TextStyle{}, rich, out);
  return out;
}

// Markup and the text that should remain of it. A tag that has no partner, is unknown or carries a
// value that can't be used stays in the text, and so does its closing tag.
struct ShownCase {
  const char* markup;
  const char* shown;
};

class RichTextShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(RichTextShown, TagsThatPairAreHiddenTheRestShowAsWritten) {
  EXPECT_EQ(Shown(Parse(GetParam().markup)), GetParam().shown);
}

// In the crossed case the closing b reaches past the open i, which is then left without a partner,
// so both i tags show. In "<b<b>x</b>" the first two characters are no tag, and the pair starts at
// the second "<".
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextShown,
    ::testing::Values(ShownCase{"<b>bold</b> plain", "bold plain"}, ShownCase{"<b><i>x</i></b>", "x"},
                      ShownCase{"<color=#FF000080>r</color>", "r"}, ShownCase{"<color=\"red\">r</color>", "r"},
                      ShownCase{"<size=20>big</size>", "big"}, ShownCase{"<u>x</u>", "<u>x</u>"},
                      ShownCase{"<b>never closed", "<b>never closed"}, ShownCase{"x</b>", "x</b>"},
                      ShownCase{"<b>a<i>b</b>c</i>", "a<i>bc</i>"},
                      ShownCase{"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},
                      ShownCase{"<color=nocolour>x</color>", "<color=nocolour>x</color>"},
                      ShownCase{"<size=0>x</size>", "<size=0>x</size>"},
                      ShownCase{"<size=99999>x</size>", "<size=99999>x</size>"},
                      ShownCase{"<b<b>x</b>", "<bx"}, ShownCase{"a < b > c", "a < b > c"},
                      ShownCase{"<", "<"}, ShownCase{"", ""}));

TEST(RichTextTest, NestedTagsCombineTheirStylesAndCloseInOrder) {
  StyledText text = Parse("a<b>b<color=#00FF00>c<size=30>d</size></color><i>e</i></b>f");
  ASSERT_EQ(Shown(text), "abcdef");
  // Positions count the shown characters and not the markup, so 0 to 5 are the letters a to f.
  auto at = [&](std::uint32_t i) { return text.StyleAt(i); };
  EXPECT_FALSE(at(0).bold);
  EXPECT_TRUE(at(1).bold);
  EXPECT_EQ(at(2).color, (engine::Color32{0, 255, 0, 255}));
  EXPECT_TRUE(at(2).bold);
  EXPECT_EQ(at(3).size, 30);
  EXPECT_EQ(at(3).color, (engine::Color32{0, 255, 0, 255}));
  EXPECT_EQ(at(4).size, 14) << "the size ended with its tag";
  EXPECT_TRUE(at(4).italic);
  // The colour tag was closed before e, so e is white again, yet it is still inside the bold tag.
  EXPECT_EQ(at(4).color, (engine::Color32{255, 255, 255, 255}));
  EXPECT_EQ(at(5), TextStyle{});
}

TEST(RichTextTest, ColoursByHexWithAlphaAndByName) {
  // The last two hex digits are the alpha, and 80 in hex is 128. With six digits, or a name, the
  // alpha is 255.
  EXPECT_EQ(Parse("<color=#FF000080>r</color>").StyleAt(0).color, (engine::Color32{255, 0, 0, 128}));
  EXPECT_EQ(Parse("<color=lightblue>r</color>").StyleAt(0).color, (engine::Color32{173, 216, 230, 255}));
  EXPECT_EQ(Parse("<color=\"red\">r</color>").StyleAt(0).color, (engine::Color32{255, 0, 0, 255}));
}

TEST(RichTextTest, WithoutMarkupEverythingIsTextAndBrokenBytesReadAsReplacement) {
  EXPECT_EQ(Shown(Parse("<b>x</b>", false)), "<b>x</b>");
  StyledText broken = Parse("a\xFF\xC3\xA9");
  // The byte FF can't occur in UTF-8 and becomes one replacement character; the two bytes after it
  // form a valid é and are still read as such.
  EXPECT_EQ(broken.characters, (std::u32string{U'a', engine::utf8::kReplacement, U'\u00E9'}));
}

TEST(RichTextTest, ATagBombEndsWithTheDeepTagsShownAsWritten) {
  constexpr int kDepth = 10000;
  std::string bomb;
  for (int i = 0; i < kDepth; ++i) bomb += "<b>";
  bomb += "x";
  for (int i = 0; i < kDepth; ++i) bomb += "</b>";
  StyledText text = Parse(bomb);
  EXPECT_TRUE(text.tooDeep);
  // The number of tag pairs beyond the depth limit, which must be below kDepth or the unsigned
  // result would wrap around.
  const std::size_t literal = kDepth - RichText::kMaxDepth;
  // Such a pair stays in the text as 3 characters for "<b>" and 4 for "</b>", with the x between
  // them. The x therefore comes right after the shown opening tags, at literal * 3.
  EXPECT_EQ(text.characters.size(), literal * 3 + 1 + literal * 4);
  EXPECT_TRUE(text.StyleAt(static_cast<std::uint32_t>(literal * 3)).bold) << "the x inside the kept tags";
}

}  // namespace
}  // namespace ui
