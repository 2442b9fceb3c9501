/*
 * Checks the Extensions helpers for name hashing, number parsing and duplicate search, mainly with
 * tables of inputs and expected results. The hash is tested at compile time by a static_assert and
 * at run time by a parameterized suite that runs once per HashCase. The remaining tests are
 * independent of each other and share no state.
 */
#include "core/support/Extensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kv {
namespace {

// Usable where message ids and call hashes are fixed at compile time.
static_assert(Extensions::GetStableHashCode("abc") == 781'547);

// The text is given as UTF-8 bytes, and the expected hash is signed because the 32-bit result can
// come out negative.
struct HashCase {
  const char* text;
  std::int32_t expected;
};

class StableHashCode : public testing::TestWithParam<HashCase> {};

TEST_P(StableHashCode, MatchesTheWireValue) {
  EXPECT_EQ(Extensions::GetStableHashCode(GetParam().text), GetParam().expected);
}

// h = 23; h = h * 31 + unit, wrapping at 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Names, StableHashCode,
    testing::Values(HashCase{"", 23},
                    // 23 * 31 + 97 = 810
                    HashCase{"a", 810},
                    // 810 * 31 + 98 = 25208; 25208 * 31 + 99 = 781547
                    HashCase{"abc", 781'547},
                    // 25 units: 31^25 is far past 2^32, the value wraps to a negative one
                    // (reference: exact integer arithmetic reduced modulo 2^32).
                    HashCase{"Legendary Sword of Flames", -493'321'110},
                    // U+00C9 = 201, p = 112, U+00E9 = 233, e = 101, one unit each (not the
                    // two UTF-8 bytes): 23*31+201 = 914; 914*31+112 = 28446;
                    // 28446*31+233 = 882059; 882059*31+101 = 27343930
                    HashCase{"\xC3\x89p\xC3\xA9"
                             "e",
                             27'343'930},
                    // U+1F600 is the surrogate pair D83D DE00: 810*31 + 55357 = 80467;
                    // 80467*31 + 56832 = 2551309
                    HashCase{"a\xF0\x9F\x98\x80", 2'551'309},
                    // A stray byte counts as U+FFFD: 23*31 + 65533 = 66246
                    HashCase{"\xFF", 66'246}));

// The whole text has to be one number, with blanks allowed only around it, so "12a" gives 0 and
// not 12. A value out of range also gives 0: 2147483647 is kept, while 2147483648 is neither
// wrapped nor clamped. A parsed "0" therefore looks the same as a failure unless the caller passes
// an error value.
TEST(ToInt, ParsesDecimalTextAndGivesZeroForAnythingElse) {
  const struct {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"-7", -7},
      {"12a", 0},
      {"007", 7},
      {" 42 ", 42},
      {"\t-3\r\n", -3},
      {"+5", 5},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"+", 0},
      {"+-5", 0},
      {"--5", 0},
      {"1 2", 0},
      {"- 5", 0},
      {"1.5", 0},
      {"1e3", 0},
      {"0x10", 0},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", 0},
      {"-2147483649", 0},
  };
  // The quotes make blanks and empty texts visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(Extensions::ToInt(c.text), c.expected) << '"' << c.text << '"';
}

// 2147483648, which ToInt turns into 0, fits here; the failing edge moves to one past the 64-bit
// maximum.
TEST(ToLong, CoversTheWholeSixtyFourBitRange) {
  const struct {
    const char* text;
    std::int64_t expected;
  } cases[] = {
      {"2147483648", 2'147'483'648},
      {" 9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808 ", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", 0},
      {"12a", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Extensions::ToLong(c.text), c.expected) << '"' << c.text << '"';
}

// The second argument replaces the zero for unreadable text, empty text included, and has no
// effect when parsing succeeds.
TEST(ToInt, GivesTheErrorValueWhenOneIsPassed) {
  EXPECT_EQ(Extensions::ToInt("x", -1), -1);
  EXPECT_EQ(Extensions::ToLong("", 9), 9);
  EXPECT_EQ(Extensions::ToInt("3", -1), 3);
}

TEST(HasDuplicates, IsTrueOnlyWhenAnElementRepeats) {
  EXPECT_FALSE(Extensions::HasDuplicates(std::vector<int>{}));
  EXPECT_FALSE(Extensions::HasDuplicates(std::vector<int>{4, 1, 3}));
  // The two 4s are not neighbours, so comparing adjacent elements only would miss them.
  EXPECT_TRUE(Extensions::HasDuplicates(std::vector<int>{4, 1, 4}));
}

struct Definition {
  std::string name;
};

// A pointer to a data member serves as the key selector, and the result holds keys, not
// definitions. "Ring" occurs three times but is listed once.
TEST(FindDuplicates, ReportsASharedKeyOnce) {
  const std::vector<Definition> definitions{{"Ring"}, {"Axe"}, {"Ring"}, {"Ring"}};
  EXPECT_EQ(Extensions::FindDuplicates(definitions, &Definition::name), std::vector<std::string>{"Ring"});
}

TEST(FindDuplicates, KeepsTheOrderOfFirstAppearance) {
  // B repeats before A does, but A appeared first.
  const std::vector<Definition> definitions{{"A"}, {"B"}, {"B"}, {"C"}, {"A"}};
  // C occurs once and is left out.
  EXPECT_EQ(Extensions::FindDuplicates(definitions, &Definition::name), (std::vector<std::string>{"A", "B"}));
}

// The keys of 1 to 5 are 1, 0, 1, 0, 1. Both repeat, and 1 was seen first, so the result is {1,
// 0}: the computed keys and not the elements.
TEST(FindDuplicates, UsesTheSelectedKey) {
  const std::vector<int> values{1, 2, 3, 4, 5};
  const auto byParity = Extensions::FindDuplicates(values, [](int v) { return v % 2; });
  EXPECT_EQ(byParity, (std::vector<int>{1, 0}));
  EXPECT_TRUE(Extensions::FindDuplicates(std::vector<int>{1, 2}, [](int v) { return v; }).empty());
}

}  // namespace
}  // namespace kv
