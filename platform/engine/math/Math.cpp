/*
 * Holds the vector, rotation, colour and box arithmetic that is not inline in the headers.
 * Rotations are built from axis and angle and combined by the quaternion product, in which the
 * right-hand factor acts first. Boxes are compared and grown through their corners, although they
 * are stored as centre and half size.
 */
#include <algorithm>
#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  // Clamping keeps the result between the ends: t = 1.5 gives b.
  t = Mathf::Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  Vector2 delta = target - current;
  float distance = delta.magnitude();
  // Prevents overshoot: with a step of 3 towards 10, 5 becomes 8 and 8 becomes 10. The zero test
  // avoids dividing by zero when the step is negative.
  if (distance <= maxDistanceDelta || distance == 0) return target;
  return current + delta / distance * maxDistanceDelta;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::Clamp01(t);
  return a + (b - a) * t;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 delta = target - current;
  float distance = delta.magnitude();
  if (distance <= maxDistanceDelta || distance == 0) return target;
  return current + delta / distance * maxDistanceDelta;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = axis.normalized();
  // A quaternion holds half the angle: 90 degrees gives a sine and cosine of about 0.707 each.
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  // Turns about z first, then x, then y; eulerAngles depends on this order.
  return AngleAxis(yDegrees, Vector3::up()) * AngleAxis(xDegrees, Vector3::right()) *
         AngleAxis(zDegrees, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): y, x, z order.
  float sinX = 2 * (w * x - y * z);
  // Rounding can push sinX just past 1, where asin gives NaN, so the angle is pinned to 90 or -90.
  float angleX = std::fabs(sinX) >= 1 ? std::copysign(90.0f, sinX) : std::asin(sinX) * Mathf::Rad2Deg;
  float angleY = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * Mathf::Rad2Deg;
  float angleZ = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * Mathf::Rad2Deg;
  // Negative angles move up a full turn: -30 becomes 330.
  auto wrap = [](float a) { return a < 0 ? a + 360 : a; };
  return {wrap(angleX), wrap(angleY), wrap(angleZ)};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expects a unit quaternion. A quarter turn about y takes (0, 0, 1) to (1, 0, 0).
Vector3 operator*(const Quaternion& q, const Vector3& v) {
  Vector3 u{q.x, q.y, q.z};
  Vector3 t = Vector3::Cross(u, v) * 2;
  return v + t * q.w + Vector3::Cross(u, t);
}

// Approximate, for unit quaternions. q and -q count as different, their dot product being -1.
bool operator==(const Quaternion& a, const Quaternion& b) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  return dot > 0.999999f;
}

Color32 Color::ToColor32() const {
  // lround takes halves away from zero, so 0.5 becomes 127.5 and then 128.
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {channel(r), channel(g), channel(b), channel(a)};
}

bool Bounds::Intersects(const Bounds& other) const {
  Vector3 aMin = min(), aMax = max(), bMin = other.min(), bMax = other.max();
  return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
         aMax.z >= bMin.z;
}

bool Bounds::Contains(const Vector3& point) const {
  Vector3 lo = min(), hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
         point.z <= hi.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  Vector3 lo = min(), hi = max();
  // A point inside comes back unchanged. std::clamp needs lo <= hi, so extents must not be
  // negative.
  return {std::clamp(point.x, lo.x, hi.x), std::clamp(point.y, lo.y, hi.y), std::clamp(point.z, lo.z, hi.z)};
}

void Bounds::Encapsulate(const Vector3& point) {
  Vector3 lo = min(), hi = max();
  *this = FromMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
                     {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
}

}  // namespace engine
