/*
 * Provides the 3D value type: component-wise arithmetic, products, length and comparison, with
 * implicit conversion to and from the 2D vector. Operators return new values, and the compound
 * assignments are built on them. Lengths all go through sqrMagnitude, which comparisons use
 * directly to avoid a square root.
 */
#pragma once

#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

// A 3D vector in single precision, with the engine's tolerant equality (see Vector2).
struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's
  // Drops z silently, so a 3D vector passed where a 2D one is expected loses its depth, and
  // converting back gives z = 0.
  constexpr operator Vector2() const { return {x, y}; }  // NOLINT

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float length = magnitude();
    // The threshold avoids dividing by a zero or tiny length; a vector of length 0.00001 or less
    // comes back as zero, not as a unit vector.
    return length > 1e-5f ? Vector3{x / length, y / length, z / length} : zero();
  }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
  }
  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Operand order matters, since swapping a and b negates the result: right (1,0,0) cross up
  // (0,1,0) gives forward (0,0,1).
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);

  friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
  // A zero divisor is not checked: the components become infinite or NaN, which IsFinite detects.
  friend constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
  Vector3& operator-=(const Vector3& o) { return *this = *this - o; }

  // Points less than about 0.00001 apart are equal, so equality does not carry over a chain of
  // close points, and this relation is unfit for hashing.
  friend bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
  // Compares without the tolerance; 0 and -0 still match, and a NaN component matches nothing.
  static bool Identical(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

}  // namespace engine
