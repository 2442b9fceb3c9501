/*
 * Stateless helpers for interpolation, stepping towards a target, rounding and tolerant comparison
 * of floats.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::Mathf {

inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Deg2Rad = 0.017453292f;

inline float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Landing on the target once it is within maxDelta prevents overshoot; a negative maxDelta moves
// away instead, so 5 towards 10 by -1 gives 4.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Nearest integer, halves to even (the engine's rounding).
inline std::int32_t RoundToInt(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }
inline std::int32_t RoundToInt(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger operand, about 0.001 at 1000, and has a floor near 9.5e-7
  // around zero.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}

}  // namespace engine::Mathf
