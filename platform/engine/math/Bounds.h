#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box in 3D given by its centre and half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2; }

  // Touching boxes intersect.
  bool Intersects(const Bounds& other) const;
  bool Contains(const Vector3& point) const;
  Vector3 ClosestPoint(const Vector3& point) const;
  void Encapsulate(const Vector3& point);
};

// An axis-aligned 2D rectangle given by its corner and size.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < xMax() && point.y >= y && point.y < yMax();
  }
};

}  // namespace engine
