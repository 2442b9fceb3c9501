#pragma once

#include <optional>
#include <string_view>

#include "engine/assets/Fields.h"

namespace engine {

// How carefully an agent steers round other agents and obstacles.
enum class ObstacleAvoidanceType { None = 0, Low = 1, Medium = 2, Good = 3, High = 4 };

template <>
struct EnumText<ObstacleAvoidanceType> {
  static std::string_view Name(ObstacleAvoidanceType type);
  static std::optional<ObstacleAvoidanceType> Parse(std::string_view text);
};

}  // namespace engine
