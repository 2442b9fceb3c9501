/*
 * Decodes UTF-8 byte strings through ForEachUtf16Unit and compares the units that come out, first
 * for well-formed text, then for broken bytes, where the number of U+FFFD shows how many bytes one
 * replacement covers.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace engine::utf8 {
namespace {

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  ForEachUtf16Unit(text, [&units](char16_t unit) { units += unit; });
  return units;
}

TEST(Utf8, DecodesWellFormedTextToUtf16Units) {
  EXPECT_EQ(ToUtf16(""), u"");
  EXPECT_EQ(ToUtf16("Ax"), u"Ax");
  EXPECT_EQ(ToUtf16("\xC3\xA9"), u"\u00E9");
  EXPECT_EQ(ToUtf16("\xE2\x82\xAC"), u"\u20AC");
  EXPECT_EQ(ToUtf16("\xEF\xBF\xBF"), u"\uFFFF");
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, go onto 0xD800 and its lower ten,
  // 0x200, onto 0xDC00.
  EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80"), std::u16string({0xD83D, 0xDE00}));
  EXPECT_EQ(ToUtf16("\xF4\x8F\xBF\xBF"), std::u16string({0xDBFF, 0xDFFF}));
}

TEST(Utf8, ReplacesEachBrokenSequenceWithoutEatingTheNextCharacter) {
  // Bytes that could begin a valid sequence share one U+FFFD, as E2 82 does. E0 80 cannot begin
  // one, so its bytes are replaced singly. The literals are split before the letter a because a
  // hex escape would read it as another digit.
  const struct {
    const char* bytes;
    std::u16string expected;
  } cases[] = {
      {"\x80", u"\uFFFD"},                          // lone continuation byte
      {"\xFF" "a", u"\uFFFDa"},                     // never a lead byte
      {"\xC0\x80", u"\uFFFD\uFFFD"},                // overlong NUL
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},      // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82" "a", u"\uFFFDa"},                 // truncated, then a character
      {"\xF0\x9F\x98", u"\uFFFD"},                  // truncated at the end
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf16(c.bytes), c.expected) << testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace engine::utf8
