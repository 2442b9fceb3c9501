#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Angles are in degrees, as the game's data gives them.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // Rotation by z degrees about z, then x about x, then y about y.
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  Vector3 eulerAngles() const;

  friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
  friend Vector3 operator*(const Quaternion& q, const Vector3& v);
  Quaternion Inverse() const { return {-x, -y, -z, w}; }

  // Equal when the rotations match to the engine's tolerance.
  friend bool operator==(const Quaternion& a, const Quaternion& b);
};

}  // namespace engine
