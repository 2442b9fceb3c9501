#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The reward arithmetic (experience shares, level balancing, buff bonuses, the
// death penalty) is exact: whole numbers stay whole in 128 bits, and an
// editor-set fraction is taken as the decimal it is written as, to a millionth
// (a 30 % bonus on 10 is 13, never 12.99 truncated to 12). Results are held
// within the 64-bit range.
namespace kv {

class Ratio {
 public:
  __extension__ using Wide = __int128;
  // Millionths in one.
  static constexpr std::int64_t kUnit = 1'000'000;

  // numerator / denominator; the denominator is above 0.
  constexpr Ratio(Wide numerator, std::int64_t denominator) : numerator_(numerator), denominator_(denominator) {}

  // The fraction in millionths, to the nearest one; not-a-number is 0.
  static std::int64_t Millionths(double fraction) {
    if (std::isnan(fraction)) return 0;
    const double scaled = std::round(fraction * static_cast<double>(kUnit));
    constexpr double limit = 9.2e18;
    return static_cast<std::int64_t>(scaled > limit ? limit : scaled < -limit ? -limit : scaled);
  }
  // `millionths` / 10^6 times `value`.
  static constexpr Ratio Scaled(std::int64_t millionths, std::int64_t value) {
    return Ratio(Wide{millionths} * value, kUnit);
  }

  // Toward zero.
  constexpr std::int64_t Truncate() const { return Held(numerator_ / denominator_); }
  // To the nearest whole number, halves to the even neighbour.
  constexpr std::int64_t Nearest() const {
    Wide quotient = numerator_ / denominator_;
    const Wide remainder = numerator_ % denominator_;  // the sign of the numerator
    const Wide twice = (remainder < 0 ? -remainder : remainder) * 2;
    const Wide away = remainder < 0 ? -1 : 1;
    if (twice > denominator_ || (twice == denominator_ && quotient % 2 != 0)) quotient += away;
    return Held(quotient);
  }
  // The smallest whole number not below the fraction.
  constexpr std::int64_t Ceiling() const {
    Wide quotient = numerator_ / denominator_;
    if (numerator_ % denominator_ > 0) ++quotient;
    return Held(quotient);
  }

 private:
  static constexpr std::int64_t Held(Wide value) {
    if (value > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (value < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
  }

  Wide numerator_;
  std::int64_t denominator_;
};

}  // namespace kv
