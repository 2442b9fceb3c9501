/*
 * Hashes login texts and draws random nonces through OpenSSL, and converts directions, durations,
 * dates and colours. PBKDF2Hash and GenerateRandomString only fix the iteration count or the byte
 * source and hand over to the detail functions, which accept other ones. Both hashes end in the
 * same hex writer, and a failed OpenSSL call throws instead of returning a partial text. The only
 * state this code keeps between calls is the compiled noun pattern.
 */
#include "core/support/Utils.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/support/TextFormat.h"
#include "engine/math/Mathf.h"

namespace kv {
namespace {

// No "W": the alphabet must stay exactly 64 characters long, so that a byte
// below 64 picks each character equally often.
constexpr std::string_view kNonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
// 10 digits, 25 capitals, 26 small letters and 3 signs make 64; an edit that changes the count
// stops the build.
static_assert(kNonceAlphabet.size() == 64);
constexpr std::size_t kNonceBytesPerDraw = 16;

// Changing the iterations or the byte count changes every password hash, so hashes made before
// would no longer match.
constexpr int kPasswordIterations = 10'000;
constexpr int kPasswordHashBytes = 20;

// Beyond 2^53 a double no longer holds whole milliseconds; longer durations
// (an infinite cooldown) show as this one instead of overflowing.
constexpr double kLongestMilliseconds = 9007199254740992.0;

// Writes the high half of a byte first and keeps leading zeros, so 0x0A becomes "0A"; the caller's
// digit table decides the case.
std::string Hex(std::span<const unsigned char> bytes, std::string_view digits) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

// The PBKDF2 call takes int lengths. A plain cast of a larger size could come out negative or too
// short and hash the wrong bytes, hence the exception.
int OpenSslLength(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::length_error("text too long to hash");
  }
  return static_cast<int>(text.size());
}

void DrawSecureRandomBytes(std::span<unsigned char> bytes) {
  // RAND_bytes can report failure as 0 or -1, so the result is compared with 1; a plain truth test
  // would accept -1.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("secure random generator failed");
  }
}

const RE2& lastNountRegEx() {
  static const RE2 pattern("([A-Z][a-z]*)");
  return pattern;
}

}  // namespace

namespace detail {

std::string PBKDF2HmacSha1Hex(std::string_view password, std::string_view salt, int iterations) {
  std::array<unsigned char, kPasswordHashBytes> derived{};
  if (PKCS5_PBKDF2_HMAC(password.data(), OpenSslLength(password),
                        reinterpret_cast<const unsigned char*>(salt.data()), OpenSslLength(salt), iterations,
                        EVP_sha1(), static_cast<int>(derived.size()), derived.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return Hex(derived, "0123456789ABCDEF");
}

std::string GenerateRandomString(int length, const RandomByteSource& drawBytes) {
  if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");

  std::string result;
  result.reserve(static_cast<std::size_t>(length));
  std::array<unsigned char, kNonceBytesPerDraw> bytes{};
  // Ends only once enough bytes below 64 have arrived, so a byte source that never supplies one
  // would keep it running forever.
  while (static_cast<int>(result.size()) < length) {
    drawBytes(bytes);
    for (unsigned char byte : bytes) {
      if (static_cast<int>(result.size()) == length) break;
      // Higher bytes are dropped, which leaves about one in four: a draw of 16 gives four
      // characters on average.
      if (byte < kNonceAlphabet.size()) result += kNonceAlphabet[byte];
    }
  }
  return result;
}

}  // namespace detail

std::string Utils::PBKDF2Hash(std::string_view text, std::string_view salt) {
  return detail::PBKDF2HmacSha1Hex(text, salt, kPasswordIterations);
}

std::string Utils::GenerateRandomString(int length) {
  return detail::GenerateRandomString(length, DrawSecureRandomBytes);
}

std::string Utils::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
  // Sized for OpenSSL's largest digest; digestLength reports the 32 bytes SHA-256 fills, and only
  // those go into the text.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestLength = 0;
  if (EVP_Digest(rawNonce.data(), rawNonce.size(), digest.data(), &digestLength, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return Hex(std::span(digest.data(), digestLength), "0123456789abcdef");
}

engine::Vector2 Utils::OrthonormalVector2(engine::Vector2 vector, engine::Vector2 defaultVector) {
  // The engine's equality: a vector too short to normalise has no direction either.
  if (!vector.IsFinite() || vector == engine::Vector2::zero()) return defaultVector;
  const engine::Vector2 direction = vector.normalized();
  if (direction.y > 0.5f) return engine::Vector2::up();
  if (direction.y < -0.5f) return engine::Vector2::down();
  // Here y lies within -0.5 to 0.5, so x is at least about 0.87 in size and its sign alone
  // decides.
  return direction.x > 0 ? engine::Vector2::right() : engine::Vector2::left();
}

float Utils::GetRadianWith(engine::Vector2 p_Vector, engine::Vector2 p_Vector2) {
  // The differences in single precision, the arc tangent rounded once to single.
  const float dy = p_Vector.y - p_Vector2.y;
  const float dx = p_Vector.x - p_Vector2.x;
  return static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
}

float Utils::GetAngleWith(engine::Vector3 p_Vector, engine::Vector2 p_Vector2) {
  const float degrees = GetRadianWith({p_Vector.x, p_Vector.y}, p_Vector2) * engine::Mathf::Rad2Deg;
  // The arc tangent spans -180 to 180, so straight down moves from -90 to 270. Equal points have
  // angle 0 and also give 360.
  return degrees <= 0 ? degrees + 360 : degrees;
}

std::string Utils::ParseLastNoun(std::string_view text) {
  re2::StringPiece input(text.data(), text.size());
  re2::StringPiece noun;
  // Each match consumes the input up to its end, so the last one assigned wins: "HPPotion" passes
  // through "H" and "P" before "Potion".
  re2::StringPiece lastNoun;
  while (RE2::FindAndConsume(&input, lastNountRegEx(), &noun)) lastNoun = noun;
  // The pieces point into the caller's text, so the result is copied out.
  return {lastNoun.data(), lastNoun.size()};
}

std::string Utils::PrettySeconds(float seconds) {
  using namespace std::chrono;
  // NaN must leave here: clamp would let it through, and converting it to an integer is undefined.
  if (std::isnan(seconds)) return "0s";
  // Exact: a float times 1000 fits a double's mantissa, so std::round rounds
  // the true product, halves away from zero.
  const double exactMilliseconds = static_cast<double>(seconds) * 1000.0;
  const milliseconds total{static_cast<std::int64_t>(
      std::clamp(std::round(exactMilliseconds), -kLongestMilliseconds, kLongestMilliseconds))};

  // Parts truncate toward zero, so a negative duration has no positive part and shows as "0s".
  const std::int64_t dayPart = duration_cast<days>(total).count();
  // Each remainder strips the larger units first: 90,061 seconds are 1 day, then 3,661 seconds
  // left give 1 hour, 61 give 1 minute, and 1 second remains.
  const std::int64_t hourPart = duration_cast<hours>(total % days{1}).count();
  const std::int64_t minutePart = duration_cast<minutes>(total % hours{1}).count();
  const std::int64_t secondPart = duration_cast<std::chrono::seconds>(total % minutes{1}).count();
  const std::int64_t millisecondPart = (total % std::chrono::seconds{1}).count();

  std::string text;
  if (dayPart > 0) text += TextFormat::Integer(dayPart) + "d";
  if (hourPart > 0) text += " " + TextFormat::Integer(hourPart) + "h";
  if (minutePart > 0) text += " " + TextFormat::Integer(minutePart) + "m";
  if (millisecondPart > 0) {
    // Tenths are cut, not rounded: 1,290 ms leaves 290, and 290 / 100 = 2 shows " 1.2s".
    text += " " + TextFormat::Integer(secondPart) + "." + TextFormat::Integer(millisecondPart / 100) + "s";
  } else if (secondPart > 0) {
    text += " " + TextFormat::Integer(secondPart) + "s";
  }
  return text.empty() ? "0s" : text;
}

bool Utils::DateTimeEqualYMD(std::chrono::system_clock::time_point dateTime1,
                             std::chrono::system_clock::time_point dateTime2) {
  // floor, not a cast: a moment before 1970 belongs to the day before, not to day 0.
  return std::chrono::floor<std::chrono::days>(dateTime1) == std::chrono::floor<std::chrono::days>(dateTime2);
}

// Testing min first settles crossed bounds, which std::clamp leaves undefined: Clamp(5, 10, 1)
// gives 10.
std::int64_t Utils::Clamp(std::int64_t value, std::int64_t min, std::int64_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

std::int32_t Utils::ConvertRGBToInt(std::uint8_t p_R, std::uint8_t p_G, std::uint8_t p_B, std::uint8_t) {
  // Peaks at 16,777,215, so the sum never overflows or turns negative; (1, 2, 3) gives 65536 + 512
  // + 3 = 66051.
  return p_R * 65536 + p_G * 256 + p_B;
}

engine::Color32 Utils::ConvertIntToColor32(std::int32_t rgb) {
  // Each cast keeps the low 8 bits of its shift, so 66051 gives back (1, 2, 3) and bits 24-31 are
  // ignored; -1 becomes white.
  const auto bits = static_cast<std::uint32_t>(rgb);
  return {static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits), 255};
}

}  // namespace kv
