#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A path over the mesh: its corners from the start to the end. Partial when the
// target cannot be reached: it then ends at the reachable point nearest to it.
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
};

}  // namespace engine
