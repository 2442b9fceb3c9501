/*
 * Tests the conversions and arithmetic of WholeNumber, which turn out-of-range results into the
 * nearest limit of the target type and NaN into 0 instead of leaving them undefined or wrapped.
 */
#include "core/tables/WholeNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

TEST(WholeNumber, TruncatesTowardZeroAndSaturates) {
  // The maximum is 2147483647: 2147483647.9 reaches it by losing its fraction, while 2147483648.0
  // is the first whole value that has to be held back.
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {
      {2.7, 2},         {-2.7, -2},          {0.999, 0},
      {2147483647.9, kIntMax}, {2147483648.0, kIntMax}, {-2147483648.9, kIntMin},
      {kInfinity, kIntMax}, {-kInfinity, kIntMin}, {kNaN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeNumber::Truncate<std::int32_t>(c.value), c.expected) << c.value;
  EXPECT_EQ(WholeNumber::Truncate<std::int64_t>(1e19), std::numeric_limits<std::int64_t>::max());
  // -2^63 is exact as a double and is the smallest 64-bit value itself, so it converts without
  // being cut.
  EXPECT_EQ(WholeNumber::Truncate<std::int64_t>(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
}

TEST(WholeNumber, RoundsHalvesToTheEvenNeighbourOnBothSidesOfZero) {
  // Rounding halves away from zero would give 1 for 0.5 and 3 for 2.5; the near-halves 2.4999 and
  // -2.5001 go to the nearer neighbour.
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},     {-0.5, 0},      {-1.5, -2},     {-2.5, -2},
      {-3.5, -4}, {2.4999, 2}, {-2.5001, -3}, {12.95, 13}, {3e9, kIntMax}, {-3e9, kIntMin}, {kNaN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeNumber::RoundHalfToEven<std::int32_t>(c.value), c.expected) << c.value;
}

TEST(WholeNumber, SaturatesWideSumsAndProducts) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(WholeNumber::AddSaturated(kMax, 1), kMax);
  EXPECT_EQ(WholeNumber::AddSaturated(kMin, -1), kMin);
  EXPECT_EQ(WholeNumber::AddSaturated(-5, 3), -2);
  EXPECT_EQ(WholeNumber::MultiplySaturated(kMax, -2), kMin);
  // Negating the minimum gives 2^63, one more than the maximum.
  EXPECT_EQ(WholeNumber::MultiplySaturated(kMin, -1), kMax);
  EXPECT_EQ(WholeNumber::MultiplySaturated(-4, 5), -20);
  EXPECT_EQ(WholeNumber::Clamp<std::int32_t>(5'000'000'000), kIntMax);
  EXPECT_EQ(WholeNumber::Clamp<std::int32_t>(-7), -7);
}

}  // namespace
}  // namespace kv
