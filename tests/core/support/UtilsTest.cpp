/*
 * Pins the helpers of Utils, and the parts of them exposed in detail, to fixed expected values:
 * hashing, nonces, directions and angles, text and durations, dates, clamping and colours. Several
 * tests walk a local table and stream the input into the failure message, so a failing row can be
 * told apart. Random strings are tested twice: through the public call by length and alphabet, and
 * through a scripted byte source that makes the exact output predictable.
 */
#include "core/support/Utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {
namespace {

using engine::Vector2;
using engine::Vector3;

// An empty string passes too, since it holds no character outside the alphabet, so the tests that
// use this also check the length.
MATCHER_P(ConsistsOf, alphabet, "consists of characters from " + std::string(alphabet)) {
  return arg.find_first_not_of(alphabet) == std::string::npos;
}

// Published PBKDF2-HMAC-SHA1 vectors (20-byte output).
TEST(PBKDF2, MatchesTheReferenceVectors) {
  const struct {
    int iterations;
    const char* expected;
  } cases[] = {
      {1, "0C60C80F961F0E71F3A9B524AF6012062FE037A6"},
      {2, "EA6C014DC72D6F8CCD1ED92ACE1D41F0D8DE8957"},
      {4096, "4B007901B765489ABEAD49D926F721D065A429C1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detail::PBKDF2HmacSha1Hex("password", "salt", c.iterations), c.expected) << c.iterations;
  }
}

TEST(PBKDF2Hash, UsesTenThousandIterations) {
  EXPECT_EQ(Utils::PBKDF2Hash("password", "salt"), "A2C13720DB8D64D48952F68F7031C1D31EFDAB1C");
  // The UTF-8 bytes of the texts, as they are.
  EXPECT_EQ(Utils::PBKDF2Hash("p\xC3\xA4ssw\xC3\xB6rd", "SaltAccount"), "8C1FAB9C5BFC7D107680EDD11DEF884955E5CA5F");
  // For empty inputs only the shape is checked: 20 bytes written as two upper-case hex digits each
  // make 40 characters.
  const std::string empty = Utils::PBKDF2Hash("", "");
  EXPECT_EQ(empty.size(), 40u);
  EXPECT_THAT(empty, ConsistsOf("0123456789ABCDEF"));
}

TEST(GenerateSHA256NonceFromRawNonce, IsTheLowerCaseHexDigest) {
  EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// 10 digits, 25 capitals without W, 26 small letters and 3 signs make 64 characters, one for each
// byte value from 0 to 63.
constexpr const char* kNonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";

TEST(GenerateRandomString, GivesTheRequestedLengthFromTheAlphabet) {
  for (int length : {1, 32, 100}) {
    const std::string nonce = Utils::GenerateRandomString(length);
    EXPECT_EQ(nonce.size(), static_cast<std::size_t>(length));
    EXPECT_THAT(nonce, ConsistsOf(kNonceAlphabet));
    EXPECT_EQ(nonce.find('W'), std::string::npos);
  }
  EXPECT_NE(Utils::GenerateRandomString(32), Utils::GenerateRandomString(32));
}

TEST(GenerateRandomString, RefusesALengthBelowOne) {
  for (int length : {0, -1}) {
    // Caught by hand rather than with EXPECT_THROW because the message text is checked as well;
    // ADD_FAILURE is reached when the call returns normally.
    try {
      Utils::GenerateRandomString(length);
      ADD_FAILURE() << "no error for length " << length;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "Expected nonce to have positive length");
    }
  }
}

// Hands out prepared 16-byte draws, counting them.
class ScriptedBytes {
 public:
  explicit ScriptedBytes(std::vector<std::vector<unsigned char>> draws) : draws_(std::move(draws)) {}
  // The returned function keeps a pointer to this object and advances its counter, so the
  // ScriptedBytes must outlive the call it is passed to.
  detail::RandomByteSource source() {
    return [this](std::span<unsigned char> bytes) {
      ASSERT_EQ(bytes.size(), 16u);
      ASSERT_LT(drawn_, draws_.size());
      // The generator discards 255, so a script shorter than 16 bytes yields just the characters
      // it spells out. A script may not exceed 16 bytes, or the copy would run past the span.
      std::fill(bytes.begin(), bytes.end(), 255);
      std::copy(draws_[drawn_].begin(), draws_[drawn_].end(), bytes.begin());
      ++drawn_;
    };
  }
  std::size_t drawn() const { return drawn_; }

 private:
  std::vector<std::vector<unsigned char>> draws_;
  std::size_t drawn_ = 0;
};

TEST(GenerateRandomString, MapsBytesBelowSixtyFourAndDiscardsTheRest) {
  // 64, 128 and 255 are dropped; 10..34 are A..Z without W, 35 is a, 61..63 are - . _
  ScriptedBytes bytes({{0, 64, 9, 128, 10, 31, 32, 34, 35, 60, 61, 62, 63}});
  EXPECT_EQ(detail::GenerateRandomString(11, bytes.source()), "09AVXZaz-._");
  EXPECT_EQ(bytes.drawn(), 1u);
}

TEST(GenerateRandomString, DrawsAgainUntilEnoughAndDropsTheSurplus) {
  // Nothing usable in the first draw; the second has more than needed.
  ScriptedBytes bytes({{200, 100}, {1, 2, 3, 4, 5}});
  EXPECT_EQ(detail::GenerateRandomString(3, bytes.source()), "123");
  EXPECT_EQ(bytes.drawn(), 2u);
}

TEST(GenerateRandomString, PassesOnAFailingSource) {
  const detail::RandomByteSource failing = [](std::span<unsigned char>) { throw std::runtime_error("no entropy"); };
  EXPECT_THROW(detail::GenerateRandomString(8, failing), std::runtime_error);
}

TEST(OrthonormalVector2, ResolvesToOneOfFourDirections) {
  // The fallback is none of the four directions, so it cannot be mistaken for a resolved one. The
  // vertical wins when the normalised y exceeds 0.5 in size: {1, 0.4} gives about 0.37 and goes
  // right, {1, 1} gives about 0.71 and goes up.
  const Vector2 fallback{0.25f, -0.75f};
  const struct {
    Vector2 vector;
    Vector2 expected;
  } cases[] = {
      {{0, 0}, fallback},
      {{1, 1}, Vector2::up()},
      {{-1, 1}, Vector2::up()},
      {{1, -1}, Vector2::down()},
      {{0, -1}, Vector2::down()},
      {{0, 3}, Vector2::up()},
      {{1, 0.4f}, Vector2::right()},
      {{5, 0}, Vector2::right()},
      {{-1, 0.5f}, Vector2::left()},
      {{-1, 0}, Vector2::left()},
      // Exactly 30 degrees above the horizontal: the normalised y is 0.5, which stays horizontal.
      {{std::sqrt(3.0f), 1}, Vector2::right()},
      // Too short to normalise, or not a number: no direction.
      {{1e-6f, 1e-6f}, fallback},
      {{std::numeric_limits<float>::quiet_NaN(), 1}, fallback},
  };
  for (const auto& c : cases) {
    const Vector2 result = Utils::OrthonormalVector2(c.vector, fallback);
    EXPECT_TRUE(Vector2::Identical(result, c.expected))
        << "(" << c.vector.x << ", " << c.vector.y << ") gave (" << result.x << ", " << result.y << ")";
  }
}

TEST(GetAngleWith, RunsAboveZeroUpTo360) {
  // An origin away from zero shows that the angle is measured from it: {3, 0} less {2, -1} is {1,
  // 1}, which is 45 degrees.
  const Vector2 origin{2, -1};
  const struct {
    Vector3 point;
    float degrees;
  } cases[] = {
      {{3, -1, 7}, 360},  // straight right: 360, not 0; z plays no part
      {{3, 0, 0}, 45},
      {{2, 0, 0}, 90},
      {{1, -1, 0}, 180},
      {{2, -2, 0}, 270},
      {{3, -2, 0}, 315},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Utils::GetAngleWith(c.point, origin), c.degrees) << c.point.x << ", " << c.point.y;
  }
  EXPECT_EQ(Utils::GetAngleWith({3, -1, 0}, origin), 360.0f);
}

TEST(GetRadianWith, PointsFromTheSecondToTheFirst) {
  // The direction is first minus second, here {0, 1}, a quarter turn up. Swapping the points gives
  // the negative angle, not one between 0 and a full turn.
  EXPECT_FLOAT_EQ(Utils::GetRadianWith({0, 1}, {0, 0}), 1.5707964f);
  EXPECT_FLOAT_EQ(Utils::GetRadianWith({0, 0}, {0, 1}), -1.5707964f);
}

TEST(ParseLastNoun, FindsTheLastCapitalisedWord) {
  // The word starts at the last capital and runs through the small letters after it, so the 2 in
  // SwordOfFlame2 ends Flame, and in ABc the B starts a new word. The accented literal is split
  // before its last e because the hex escape would otherwise take that e as a further digit.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"HealthPotion", "Potion"},
      {"SwordOfFlame2", "Flame"},
      {"greatSword", "Sword"},
      {"ABc", "Bc"},
      {"X", "X"},
      {"potion", ""},
      {"", ""},
      {"\xC3\x89p\xC3\xA9" "e", ""},  // only ASCII letters count
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::ParseLastNoun(c.text), c.expected) << '"' << c.text << '"';
}

TEST(PrettySeconds, WritesTheNonZeroParts) {
  // Hours, minutes and seconds bring a leading space and days do not, which is why results without
  // days begin with one. The cap traces as 2^53 ms = 104249991 days + 32340992 ms, which is 8 h,
  // 59 m and 992 ms, cut to 0.9s.
  const struct {
    float seconds;
    const char* expected;
  } cases[] = {
      {0, "0s"},
      {90, " 1m 30s"},
      {1.5f, " 1.5s"},
      {3600, " 1h"},
      {86400, "1d"},
      {93784, "1d 2h 3m 4s"},
      {61.25f, " 1m 1.2s"},  // one decimal, truncated
      {0.05f, " 0.0s"},      // milliseconds present
      // Rounded to whole milliseconds first, halves away from zero:
      {0.0005f, " 0.0s"},    // 0.50000002 ms -> 1 ms
      {0.0004f, "0s"},       // 0.4 ms -> 0 ms
      {59.9996f, " 1m"},     // 59999.6 ms -> one minute
      {-5, "0s"},            // no part of a negative duration is above zero
      {std::numeric_limits<float>::quiet_NaN(), "0s"},
      // Beyond 2^53 ms the duration is held at 2^53 ms.
      {std::numeric_limits<float>::infinity(), "104249991d 8h 59m 0.9s"},
      {std::numeric_limits<float>::max(), "104249991d 8h 59m 0.9s"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::PrettySeconds(c.seconds), c.expected) << c.seconds;
}

TEST(DateTimeEqualYMD, ComparesTheUtcCalendarDay) {
  using namespace std::chrono;
  const sys_days day = 2024y / March / 10;
  EXPECT_TRUE(Utils::DateTimeEqualYMD(day, day + 23h + 59min + 59s));
  EXPECT_FALSE(Utils::DateTimeEqualYMD(day - 1s, day));
  EXPECT_FALSE(Utils::DateTimeEqualYMD(day, sys_days{2023y / March / 10}));
  // On either side of 1970-01-01 00:00: different days although both are within a day of the epoch.
  const sys_days epoch = 1970y / January / 1;
  // Dividing toward zero would put both times on day 0; rounding down puts the first on day -1 and
  // the second on day 0.
  EXPECT_FALSE(Utils::DateTimeEqualYMD(epoch - 1h, epoch + 1h));
  EXPECT_TRUE(Utils::DateTimeEqualYMD(epoch - 1h, epoch - 23h));
}

TEST(Clamp, TestsTheLowerBoundFirst) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // With 10 and 0 as bounds, 5 is below min and gives 10 at once, while 20 passes the first test
  // and is cut to 0.
  const struct {
    std::int64_t value, min, max, expected;
  } cases[] = {
      {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {kMin, -3, kMax, -3}, {kMax, kMin, 7, 7},
      // Bounds the wrong way round: below min gives min, otherwise above max gives max.
      {5, 10, 0, 10}, {20, 10, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::Clamp(c.value, c.min, c.max), c.expected) << c.value;
}

TEST(Colour, PacksRedGreenBlueAndUnpacksOpaque) {
  // Red sits in bits 16 to 23, so 255 * 65536 = 16711680; the alpha of 7 is dropped and comes back
  // as 255.
  EXPECT_EQ(Utils::ConvertRGBToInt(255, 0, 0, 7), 16'711'680);
  EXPECT_EQ(Utils::ConvertIntToColor32(16'711'680), (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(Utils::ConvertRGBToInt(1, 2, 3, 0), 0x010203);
  EXPECT_EQ(Utils::ConvertIntToColor32(0x010203), (engine::Color32{1, 2, 3, 255}));
  EXPECT_EQ(Utils::ConvertRGBToInt(255, 255, 255, 255), 0xFFFFFF);
  // The top byte is not a channel.
  EXPECT_EQ(Utils::ConvertIntToColor32(-1), (engine::Color32{255, 255, 255, 255}));
  // The bytes from high to low are 7F, 00, 00, 80: the first is ignored, and 0x80 is a blue of
  // 128.
  EXPECT_EQ(Utils::ConvertIntToColor32(0x7F000080), (engine::Color32{0, 0, 128, 255}));
}

}  // namespace
}  // namespace kv
