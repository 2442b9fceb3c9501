#pragma once

#include <cmath>

namespace kv::SinglePrecision {

// base raised to exponent, rounded once to single precision (the engine's
// float power: computed wide, then rounded).
inline float Pow(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

}  // namespace kv::SinglePrecision
