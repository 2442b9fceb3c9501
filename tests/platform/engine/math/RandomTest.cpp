/*
 * Checks the random generator in two ways: that a seed fixes the exact sequence of draws, and that
 * each kind of draw keeps to its range and spreads over it. The statistical tests use fixed seeds,
 * so they give the same result on every run. Draws share one generator state, so adding, removing
 * or reordering calls changes the values that follow.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <set>
#include <vector>

namespace engine {
namespace {

// Equality is exact, floats included, because a repeated seed must give the same bits and not just
// close values.
struct Draws {
  std::vector<float> values;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<float> circle;
  std::vector<std::string> guids;
  bool operator==(const Draws&) const = default;
};

// The kinds of draw are interleaved, so one that used up a different amount of the generator's
// output would shift those after it.
Draws DrawSome(Random& random) {
  Draws d;
  for (int i = 0; i < 50; ++i) {
    d.values.push_back(random.value());
    d.ints.push_back(random.Range(-100, 100));
    d.floats.push_back(random.Range(-3.0f, 8.0f));
    Vector2 point = random.insideUnitCircle();
    d.circle.insert(d.circle.end(), {point.x, point.y});
    d.guids.push_back(random.NewGuid());
  }
  return d;
}

TEST(Random, SameSeedGivesSameDrawsAndInitStateStartsOver) {
  Random a(1234);
  Random b(1234);
  Draws first = DrawSome(a);
  EXPECT_EQ(first, DrawSome(b));
  a.InitState(1234);
  EXPECT_EQ(first, DrawSome(a));
  Random other(1235);
  EXPECT_NE(first, DrawSome(other));
}

// The draws must not change between builds and libraries: pinned for the default mt19937 seed.
TEST(Random, DrawsForAKnownSeedArePinned) {
  Random random(5489);  // the first mt19937 output for this seed is 3499211612
  // Dropping 8 bits leaves 24, which a float holds exactly: 13668795 / 16777215 is about 0.8147.
  // Dividing by 2^24 - 1 lets the largest draw reach 1.
  EXPECT_EQ(random.value(), static_cast<float>(3499211612u >> 8) / 16777215.0f);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(random.Range(0, 10));
  EXPECT_EQ(ints, (std::vector<int>{2, 4, 5, 4, 1, 9, 5, 8}));
  EXPECT_EQ(random.NewGuid(), "2b09e44e-6368-4818-a5a6-168cc4a84b47");
}

TEST(Random, ValueCoversZeroToOneInclusive) {
  Random random(7);
  float low = 1;
  float high = 0;
  double sum = 0;
  constexpr int draws = 100000;
  for (int i = 0; i < draws; ++i) {
    float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    sum += v;
  }
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
  EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

// Bounds given to Range, with the results they should lead to.
struct IntRangeCase {
  int min;
  int max;
  int lowest;   // expected smallest result
  int highest;  // expected largest result
};

TEST(Random, IntRangeExcludesTheUpperBound) {
  // Equal bounds give that bound, and reversed ones such as 7 and 2 give the first.
  const IntRangeCase cases[] = {
      {0, 10, 0, 9}, {-5, 5, -5, 4}, {3, 4, 3, 3}, {5, 5, 5, 5}, {7, 2, 7, 7}, {INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2},
  };
  Random random(99);
  for (const IntRangeCase& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(random.Range(c.min, c.max));
    EXPECT_EQ(*seen.begin(), c.lowest) << c.min << ".." << c.max;
    EXPECT_EQ(*seen.rbegin(), c.highest) << c.min << ".." << c.max;
    // For 0 to 10 this expects 9 - 0 + 1 = 10 distinct values.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.highest - c.lowest + 1)) << "every value is reachable";
  }
}

TEST(Random, IntRangeOverTheWholeIntSpanStaysInside) {
  Random random(3);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width of this span, 2^32 - 1, does not fit in an int, so computing it as one would
    // overflow.
    int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeStaysWithinBothBounds) {
  struct Case {
    float min, max;
  };
  // Reversed bounds are allowed for floats, so the limits are sorted before the comparison.
  const Case cases[] = {{-2.5f, 7.25f}, {0.1f, 0.3f}, {1.0f, 1.0f}, {5.0f, 1.0f}, {-1e30f, 1e30f}};
  Random random(11);
  for (const Case& c : cases) {
    float lo = std::min(c.min, c.max);
    float hi = std::max(c.min, c.max);
    for (int i = 0; i < 20000; ++i) {
      float v = random.Range(c.min, c.max);
      ASSERT_GE(v, lo) << c.min << ".." << c.max;
      ASSERT_LE(v, hi) << c.min << ".." << c.max;
    }
  }
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
  Random random(5);
  constexpr int draws = 50000;
  double sumOfSquares = 0;
  int quadrants[4] = {};
  for (int i = 0; i < draws; ++i) {
    Vector2 p = random.insideUnitCircle();
    ASSERT_LE(p.sqrMagnitude(), 1.0f);
    sumOfSquares += p.sqrMagnitude();
    // Each sign picks one bit of the index: a point with both coordinates negative counts in
    // quadrant 3.
    ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
  }
  // Uniform over the disc, the squared distance from the centre averages 1/2.
  EXPECT_NEAR(sumOfSquares / draws, 0.5, 0.01);
  // Each quadrant should get 12500 points, give or take 1250.
  for (int count : quadrants) EXPECT_NEAR(count, draws / 4, draws / 40);
}

TEST(Random, NewGuidHasTheVersion4TextForm) {
  // The fixed 4 is the version digit, and the digit from 8 to b carries the variant bits.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  Random random(21);
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    std::string guid = random.NewGuid();
    ASSERT_TRUE(std::regex_match(guid, form)) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace engine
