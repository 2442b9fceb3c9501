/*
 * Turns avoidance levels into text and back through one table, whose index is the enum's value.
 */
#include "navigation/ObstacleAvoidanceType.h"

#include <array>

namespace engine {
namespace {

// The order must follow the enum: Good is 3 there, so it stands at index 3.
constexpr std::array<std::string_view, 5> kNames = {"None", "Low", "Medium", "Good", "High"};

}  // namespace

std::string_view EnumText<ObstacleAvoidanceType>::Name(ObstacleAvoidanceType type) {
  auto index = static_cast<std::size_t>(type);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<ObstacleAvoidanceType> EnumText<ObstacleAvoidanceType>::Parse(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) return static_cast<ObstacleAvoidanceType>(i);
  return std::nullopt;
}

}  // namespace engine
