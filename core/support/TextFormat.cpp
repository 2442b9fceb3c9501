/*
 * Turns numbers into text with std::to_chars, which ignores the locale. The shown forms build the
 * invariant text first and then replace its point with the separator of one stored locale. All
 * callers share that locale, so writing it changes later shown texts but leaves the invariant ones
 * alone.
 */
#include "core/support/TextFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kv::TextFormat {
namespace {

constexpr int kMaxDecimals = 99;
// Sign, the 309 integer digits of the largest double, the point and the decimals.
constexpr std::size_t kFixedCapacity = 1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + kMaxDecimals;

// Built on first use, so static initialisers in other files can already format numbers.
std::locale& TheUserLocale() {
  static std::locale locale = std::locale::classic();
  return locale;
}

std::string WithUserSeparator(std::string text) {
  const char separator = std::use_facet<std::numpunct<char>>(UserLocale()).decimal_point();
  // The text has at most one point, so replacing the first is enough; "NaN" and whole numbers pass
  // unchanged.
  if (auto point = text.find('.'); point != std::string::npos) text[point] = separator;
  return text;
}

}  // namespace

std::string Fixed(double value, int decimals) {
  if (decimals < 0 || decimals > kMaxDecimals) throw std::invalid_argument("decimals must lie in 0..99");
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  // 1 + 308 + 1 + 1 + 99 = 410 characters hold even the largest double with 99 decimals, so the
  // conversion cannot run out of room.
  std::array<char, kFixedCapacity> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  return {buffer.data(), result.ptr};
}

std::string General(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Catches -0.0 as well, which compares equal to 0 but would print as "-0".
  if (value == 0) return "0";
  // %g with 7 digits has exactly this shape; only its exponent is written "e+07".
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);
  std::string text(buffer.data(), result.ptr);
  if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text;
}

std::string Integer(std::int64_t value) {
  // digits10 is 18, one less than the longest value needs; adding 2 covers the 19th digit and the
  // sign.
  std::array<char, std::numeric_limits<std::int64_t>::digits10 + 2> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return {buffer.data(), result.ptr};
}

std::string ShownFixed(double value, int decimals) { return WithUserSeparator(Fixed(value, decimals)); }

std::string ShownGeneral(float value) { return WithUserSeparator(General(value)); }

const std::locale& UserLocale() { return TheUserLocale(); }

void UserLocale(const std::locale& locale) { TheUserLocale() = locale; }

}  // namespace kv::TextFormat
