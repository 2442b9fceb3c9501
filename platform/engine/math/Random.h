#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// A seedable source of game randomness; the same seed gives the same draws on
// every machine and standard library. Not for secrets.
class Random {
 public:
  // Seeded from the system's entropy.
  Random();
  explicit Random(std::uint32_t seed);

  void InitState(std::uint32_t seed);

  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform in [min, max); min when max <= min.
  int Range(int min, int max);
  // Uniform between the bounds, both included.
  float Range(float min, float max);
  // Uniform in the disc of radius 1.
  Vector2 insideUnitCircle();
  // A version 4 identifier in its text form: 8-4-4-4-12 lower-case hex digits.
  std::string NewGuid();

 private:
  std::mt19937 engine_;
};

}  // namespace engine
