#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A half line in 3D: where a pointer ray starts (the camera) and where it heads.
struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length, or zero for no direction

  Ray() = default;
  Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
