/*
 * Checks the level tables, small value types whose Get(level) grows a starting amount by a fixed
 * bonus or by repeated multiplication, in 32-bit, 64-bit and float form. The level is used as
 * given, so 0 and negative levels count backwards from level 1. The cases concentrate on the edges
 * of the arithmetic: results out of range must stop at the type's limit, and rounding must follow
 * single precision.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/tables/ExponentialFloat.h"
#include "core/tables/ExponentialInt.h"
#include "core/tables/ExponentialLong.h"
#include "core/tables/LinearFloat.h"
#include "core/tables/LinearInt.h"
#include "core/tables/LinearLong.h"

namespace kv {
namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLongMin = std::numeric_limits<std::int64_t>::min();

TEST(LevelTables, NeverSetTablesGiveZeroAtEveryLevel) {
  for (int level : {-3, 0, 1, 2, 100}) {
    EXPECT_EQ(LinearInt{}.Get(level), 0);
    EXPECT_EQ(LinearLong{}.Get(level), 0);
    EXPECT_EQ(LinearFloat{}.Get(level), 0.0f);
    EXPECT_EQ(ExponentialInt{}.Get(level), 0);
    EXPECT_EQ(ExponentialLong{}.Get(level), 0);
    EXPECT_EQ(ExponentialFloat{}.Get(level), 0.0f);
  }
}

TEST(LinearInt, AddsTheBonusForEveryLevelAboveTheFirstAndSaturates) {
  // Get is baseValue + bonusPerLevel * (level - 1): {10, 5} at 3 is 10 + 5 * 2 = 20. At kIntMin
  // even level - 1 does not fit in 32 bits, so the subtraction has to be done in a wider type.
  const struct {
    LinearInt table;
    int level;
    std::int32_t expected;
  } cases[] = {
      {{10, 5}, 1, 10},
      {{10, 5}, 3, 20},
      {{10, 5}, 0, 5},  // nothing clamps the level
      {{10, -5}, 4, -5},
      // Wrapping would make these negative (or positive).
      {{kIntMax, 1}, 3, kIntMax},
      {{0, kIntMax}, kIntMax, kIntMax},
      {{0, kIntMax}, kIntMin, kIntMin},
      {{kIntMin, -1}, 2, kIntMin},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.table.Get(c.level), c.expected)
        << c.table.baseValue << " + " << c.table.bonusPerLevel << " @" << c.level;
}

TEST(LinearLong, ComputesIn64BitsAndSaturates) {
  // At level -1 the factor is -2, which sends kLongMax beyond the lower limit; the last two rows
  // overflow in the sum instead.
  const struct {
    LinearLong table;
    int level;
    std::int64_t expected;
  } cases[] = {
      {{100, 50}, 1, 100},
      {{100, 50}, 4, 250},
      // Beyond 32 bits: the level is widened before the product.
      {{0, 3'000'000'000}, 3, 6'000'000'000},
      {{0, kLongMax}, 3, kLongMax},
      {{0, kLongMax}, -1, kLongMin},
      {{kLongMax, 1}, 2, kLongMax},
      {{kLongMin, -1}, 2, kLongMin},
  };
  for (const auto& c : cases) EXPECT_EQ(c.table.Get(c.level), c.expected) << c.level;
}

TEST(LinearFloat, RoundsTheProductThenTheSumToSinglePrecision) {
  const struct {
    LinearFloat table;
    int level;
    float expected;
  } cases[] = {
      {{1.5f, 0.5f}, 1, 1.5f},
      {{1.5f, 0.5f}, 3, 2.5f},
      {{1.5f, 0.5f}, 0, 1.0f},
      // 0.1 + 0.2 * 3: in single precision 0.70000005; in double it rounds to 0.69999999.
      {{0.1f, 0.2f}, 4, 0.7000000476837158f},
      {{0.1f, 0.1f}, 9, 0.9000000357627869f},
  };
  for (const auto& c : cases) EXPECT_EQ(c.table.Get(c.level), c.expected) << c.level;
  // EXPECT_FLOAT_EQ would accept both neighbours of 0.7, so the rows compare exactly; 0.7f itself
  // is the value that double arithmetic would round to.
  EXPECT_NE((LinearFloat{0.1f, 0.2f}.Get(4)), 0.7f);
}

TEST(ExponentialFloat, MultipliesByTheBaseOncePerLevelAboveTheFirst) {
  // The first value is the multiplier and the second the base of the power, so level 3 is 100 *
  // 1.5^2 = 225 and level 0 divides once: 100 / 1.5.
  const ExponentialFloat table{100, 1.5f};
  EXPECT_EQ(table.Get(1), 100.0f);
  EXPECT_EQ(table.Get(3), 225.0f);
  EXPECT_FLOAT_EQ(table.Get(0), 66.666664f);
}

TEST(ExponentialInt, RoundsTheSinglePrecisionValueHalfToEvenAndSaturates) {
  // 2.5^24 is about 3.55e9, above the 32-bit maximum of about 2.15e9. A zero base at level 0 is
  // raised to -1, which gives infinity and so the upper limit.
  const struct {
    ExponentialInt table;
    int level;
    std::int32_t expected;
  } cases[] = {
      {{100, 1.5f}, 1, 100},
      {{100, 1.5f}, 2, 150},
      {{100, 1.5f}, 3, 225},
      {{1, 2.5f}, 2, 2},  // exactly 2.5
      {{1, 3.5f}, 2, 4},  // exactly 3.5
      {{1, 1.5f}, 2, 2},  // exactly 1.5
      // 2.5^20 in single precision is 90949472; in double 90949470.18.
      {{1, 2.5f}, 21, 90949472},
      // Beyond the 32-bit range, and a division by zero at level 0.
      {{1, 2.5f}, 25, kIntMax},
      {{-1, 2.5f}, 25, kIntMin},
      {{1, 0.0f}, 0, kIntMax},
      // 0 times infinity is not a number.
      {{0, 0.0f}, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.table.Get(c.level), c.expected) << c.table.multiplier << " * " << c.table.baseValue << " @" << c.level;
}

TEST(ExponentialLong, ConvertsTheMultiplierToSinglePrecisionFirst) {
  // A base of 1 leaves the power at 1, so the step from 16777217 to 16777216 comes from the
  // conversion alone.
  const struct {
    ExponentialLong table;
    int level;
    std::int64_t expected;
  } cases[] = {
      {{100, 1.1f}, 1, 100},
      {{100, 1.1f}, 2, 110},
      // 2.5^24 in single precision is 3552713728; in double 3552713678.8.
      {{1, 2.5f}, 25, 3'552'713'728},
      // 2^24 + 1 has no single-precision form: it becomes 2^24.
      {{16'777'217, 1.0f}, 5, 16'777'216},
      {{kLongMax, 2.0f}, 3, kLongMax},
  };
  for (const auto& c : cases) EXPECT_EQ(c.table.Get(c.level), c.expected) << c.level;
}

}  // namespace
}  // namespace kv
