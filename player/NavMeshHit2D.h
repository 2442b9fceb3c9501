#pragma once

#include "engine/math/Vector2.h"

namespace kv {

// What a mesh query found, in the plane; all zero when it found nothing.
struct NavMeshHit2D {
  engine::Vector2 position;
  engine::Vector2 normal;
  float distance = 0;
  int mask = 0;
  bool hit = false;
};

}  // namespace kv
