#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "navigation/NavMeshPath.h"

namespace kv {

// A path in the plane: its corners from the start to the end, and whether it
// reaches its target. A new one has no corners and is complete.
struct NavMeshPath2D {
  std::vector<engine::Vector2> corners;
  engine::NavMeshPathStatus status = engine::NavMeshPathStatus::PathComplete;
};

}  // namespace kv
