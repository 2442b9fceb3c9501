/*
 * Turns an authored outline into the convex pieces a ColliderShapeSink accepts. BuildShape scales
 * and shifts the points, makes them run counter-clockwise, then emits one polygon if the outline
 * is convex and small enough, or hands it to Triangulate. The cross-product helpers rely on that
 * counter-clockwise order, so the reversal has to come before them. Setting new points calls
 * ShapeChanged.
 */
#include "physics/PolygonCollider2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for a counter-clockwise outline. The square (0,0), (1,0), (1,1), (0,1)
// sums to 2 and gives 1; walked the other way it gives -1.
float SignedArea(const std::vector<Vector2>& outline) {
  float twice = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) twice += Cross(outline[i], outline[(i + 1) % outline.size()]);
  return twice / 2;
}

// Counter-clockwise outlines only.
bool IsConvex(const std::vector<Vector2>& outline) {
  std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 a = outline[i], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
    if (Cross(b - a, c - b) < 0) return false;
  }
  return true;
}

bool InsideOrOnTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple outline. False when no ear is left
// before the end (the outline crosses itself); the triangles found so far stay.
bool Triangulate(const std::vector<Vector2>& outline, ColliderShapeSink& sink) {
  // Holds indices into the outline, so clipping a corner leaves the points alone. The caller
  // guarantees at least three, which the last triangle reads without a check.
  std::vector<std::size_t> left(outline.size());
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
  while (left.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
      std::size_t n = left.size();
      Vector2 a = outline[left[(i + n - 1) % n]], b = outline[left[i]], c = outline[left[(i + 1) % n]];
      float turn = Cross(b - a, c - b);
      if (turn < 0) continue;  // a reflex corner is no ear
      bool empty = true;
      for (std::size_t j = 0; j < n && empty; ++j) {
        // The corner's own three points lie on the triangle's edge and would count as inside, so
        // no ear would ever be found.
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        empty = !InsideOrOnTriangle(outline[left[j]], a, b, c);
      }
      if (!empty) continue;
      if (turn > 0) sink.ConvexPolygon(std::array<Vector2, 3>{a, b, c});  // a straight corner adds no area
      // The scan restarts at index 0 after each clip, because removing a corner changes the turn
      // at both its neighbours.
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return false;
  }
  sink.ConvexPolygon(std::array<Vector2, 3>{outline[left[0]], outline[left[1]], outline[left[2]]});
  return true;
}

}  // namespace

void PolygonCollider2D::points(std::vector<Vector2> value) {
  points_ = std::move(value);
  ShapeChanged();
}

void PolygonCollider2D::Fields(FieldVisitor& visitor) {
  Collider2D::Fields(visitor);
  visitor.Field("points", points_);
}

void PolygonCollider2D::BuildShape(Vector2 scale, ColliderShapeSink& sink) const {
  if (points_.size() < 3) return;
  if (points_.size() > kMaxPoints) {
    Log::Error("polygon collider on \"{}\" has {} points, more than {}: it touches nothing", name(),
               points_.size(), kMaxPoints);
    return;
  }
  Vector2 shift{offset().x * scale.x, offset().y * scale.y};
  std::vector<Vector2> outline;
  outline.reserve(points_.size());
  for (Vector2 p : points_) outline.push_back(Vector2{p.x * scale.x, p.y * scale.y} + shift);
  // Measured after scaling, since a negative scale on one axis mirrors the outline and flips its
  // direction.
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  if (IsConvex(outline) && outline.size() <= ColliderShapeSink::kMaxPolygonPoints) {
    sink.ConvexPolygon(outline);
    return;
  }
  if (!Triangulate(outline, sink))
    Log::Warning("polygon collider on \"{}\" crosses itself: only part of it collides", name());
}

}  // namespace engine
