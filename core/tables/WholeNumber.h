#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

// Conversions to whole numbers that never overflow: a value beyond the range of
// the target type is held at the nearest end of it, and not-a-number gives 0.
// Prices, costs and level tables go through them so that extreme data saturates
// instead of wrapping into negative amounts.
namespace kv::WholeNumber {

template <std::signed_integral Int>
constexpr Int Clamp(std::int64_t value) {
  if (value < static_cast<std::int64_t>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (value > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

namespace detail {
// Held within Int's range; `value` has no fraction.
template <std::signed_integral Int>
Int ClampIntegral(double value) {
  if (std::isnan(value)) return 0;
  // -2^(n-1) and 2^(n-1) are exact doubles, so the comparisons are exact.
  constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
  if (value < lowest) return std::numeric_limits<Int>::min();
  if (value >= -lowest) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}
}  // namespace detail

// Toward zero.
template <std::signed_integral Int>
Int Truncate(double value) {
  return detail::ClampIntegral<Int>(std::trunc(value));
}

// To the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
template <std::signed_integral Int>
Int RoundHalfToEven(double value) {
  // Not nearbyint: it follows the floating-point environment, this must not.
  const double floor = std::floor(value);
  const double fraction = value - floor;
  double nearest = fraction < 0.5 ? floor : floor + 1.0;
  if (fraction == 0.5 && std::fmod(floor, 2.0) == 0.0) nearest = floor;
  return detail::ClampIntegral<Int>(nearest);
}

// a + b and a * b, held within the 64-bit range.
inline std::int64_t AddSaturated(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return a < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}
inline std::int64_t MultiplySaturated(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

}  // namespace kv::WholeNumber
