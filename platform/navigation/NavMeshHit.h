#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// What a mesh query found: all zero when it found nothing.
struct NavMeshHit {
  Vector3 position;
  Vector3 normal;
  float distance = 0;
  int mask = 0;  // the area mask bit of the polygon found
  bool hit = false;
};

}  // namespace engine
