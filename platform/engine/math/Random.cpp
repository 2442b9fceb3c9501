#include "engine/math/Random.h"

#include <algorithm>
#include <array>

namespace engine {

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::InitState(std::uint32_t seed) { engine_.seed(seed); }

float Random::value() {
  // 24 bits fill a float's significand exactly, so 0 and 1 are both reachable.
  constexpr std::uint32_t steps = (1u << 24) - 1;
  return static_cast<float>(engine_() >> 8) / static_cast<float>(steps);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Draws past the last whole multiple of the span are redrawn, so no result is favoured.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
  std::uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  float t = value();
  // This form gives each bound exactly at t = 0 and t = 1; the clamp absorbs rounding between.
  float result = min * (1 - t) + max * t;
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

Vector2 Random::insideUnitCircle() {
  // Rejection from the square keeps the result free of the library's sin and cos.
  while (true) {
    Vector2 point{2 * value() - 1, 2 * value() - 1};
    if (point.sqrMagnitude() <= 1) return point;
  }
}

std::string Random::NewGuid() {
  std::array<std::uint8_t, 16> bytes;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t word = engine_();
    for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // variant 1
  constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0f];
  }
  return text;
}

}  // namespace engine
