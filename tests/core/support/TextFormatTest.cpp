#include "core/support/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

#include "tests/core/support/GermanLocale.h"

namespace kv {
namespace {

struct FixedCase {
  double value;
  int decimals;
  const char* expected;
};

const FixedCase kFixedCases[] = {
    {0.25, 2, "0.25"},
    {1.5, 1, "1.5"},
    {30, 2, "30.00"},
    {1234567.0, 0, "1234567"},
    // Exact ties round to even.
    {0.125, 2, "0.12"},
    {0.375, 2, "0.38"},
    {2.5, 0, "2"},
    {3.5, 0, "4"},
    {0.5, 0, "0"},
    {-2.5, 0, "-2"},
    // Not ties: the binary value of 1.005 lies below 1.005, that of 0.45 above 0.45.
    {1.005, 2, "1.00"},
    {0.45, 1, "0.5"},
    // A float widened to double keeps its own binary value: 0.1f is 0.100000001...
    {static_cast<double>(0.1f), 9, "0.100000001"},
    // The sign stays when a negative value rounds to zero.
    {-0.0, 0, "-0"},
    {-0.0, 2, "-0.00"},
    {-0.001, 2, "-0.00"},
    {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
    {std::numeric_limits<double>::infinity(), 1, "Infinity"},
    {-std::numeric_limits<double>::infinity(), 0, "-Infinity"},
};

void ExpectFixedCases() {
  for (const auto& c : kFixedCases) {
    EXPECT_EQ(TextFormat::Fixed(c.value, c.decimals), c.expected) << c.value << " F" << c.decimals;
  }
}

TEST(TextFormatFixed, RoundsTheExactBinaryValueHalfToEven) { ExpectFixedCases(); }

TEST(TextFormatFixed, HoldsTheLargestValueWithTheMostDecimals) {
  const std::string text = TextFormat::Fixed(-std::numeric_limits<double>::max(), 99);
  EXPECT_EQ(text.size(), 1u + 309u + 1u + 99u);
  EXPECT_EQ(text.substr(0, 6), "-17976");
}

TEST(TextFormatFixed, RefusesDecimalsOutOfRange) {
  EXPECT_THROW(TextFormat::Fixed(1, -1), std::invalid_argument);
  EXPECT_THROW(TextFormat::Fixed(1, 100), std::invalid_argument);
}

struct GeneralCase {
  float value;
  const char* expected;
};

const GeneralCase kGeneralCases[] = {
    {2.5f, "2.5"},
    {3, "3"},
    {0.1f, "0.1"},
    // Seven significant digits: the single-precision sum 1.1 + 0.2 (1.3000001) shows as 1.3.
    {1.1f + 0.2f, "1.3"},
    {1234567, "1234567"},
    {12345678, "1.234568E+07"},
    {10000000, "1E+07"},
    {0.0001f, "0.0001"},
    {0.000015f, "1.5E-05"},
    {-2.25f, "-2.25"},
    {-0.0f, "0"},
    {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    {-std::numeric_limits<float>::infinity(), "-Infinity"},
};

void ExpectGeneralCases() {
  for (const auto& c : kGeneralCases) EXPECT_EQ(TextFormat::General(c.value), c.expected) << c.value;
}

TEST(TextFormatGeneral, WritesSevenSignificantDigitsWithoutTrailingZeros) { ExpectGeneralCases(); }

TEST(TextFormatInteger, WritesPlainDigits) {
  EXPECT_EQ(TextFormat::Integer(0), "0");
  EXPECT_EQ(TextFormat::Integer(1234567), "1234567");
  EXPECT_EQ(TextFormat::Integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(TextFormat::Integer(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

// A machine set to German writes 1.234.567 and 0,25 elsewhere; our texts must
// not change, and only the numbers shown to the player take its comma.
class TextFormatUnderGermanLocale : public testing::Test {
 protected:
  test::GermanLocale german;
};

TEST_F(TextFormatUnderGermanLocale, WritesTheSameTextsUnderANamedGermanLocale) {
  std::locale::global(german.Get());
  ExpectFixedCases();
  ExpectGeneralCases();
  EXPECT_EQ(TextFormat::Integer(1234567), "1234567");
}

// The same punctuation built in, so that streams would show it on any machine.
struct GermanPunctuation : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(TextFormatUnderGermanLocale, WritesTheSameTextsUnderGermanPunctuation) {
  std::locale::global(std::locale(std::locale::classic(), new GermanPunctuation));
  ExpectFixedCases();
  ExpectGeneralCases();
  EXPECT_EQ(TextFormat::Integer(1234567), "1234567");
}

TEST_F(TextFormatUnderGermanLocale, TheShownFormsTakeTheUsersDecimalSeparatorAndNothingElse) {
  EXPECT_EQ(TextFormat::ShownFixed(0.25, 2), "0.25") << "the classic locale until the program sets the user's";
  TextFormat::UserLocale(german.Get());
  const struct {
    std::string shown, expected;
  } cases[] = {
      {TextFormat::ShownFixed(0.25, 2), "0,25"},       {TextFormat::ShownFixed(-2.5, 1), "-2,5"},
      {TextFormat::ShownFixed(1234567.0, 0), "1234567"}, {TextFormat::ShownGeneral(2.75f), "2,75"},
      {TextFormat::ShownGeneral(0.000015f), "1,5E-05"}, {TextFormat::ShownGeneral(3), "3"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
  ExpectFixedCases();
  ExpectGeneralCases();
}

}  // namespace
}  // namespace kv
