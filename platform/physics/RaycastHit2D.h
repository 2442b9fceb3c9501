#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;

// What a ray met. The collider is valid until it is destroyed; a hit without a
// collider is the empty hit (nothing was met).
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;      // zero where the ray started inside the collider or crossed its plane
  float distance = 0;  // from the ray's origin
  float fraction = 0;  // of the ray's length

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
