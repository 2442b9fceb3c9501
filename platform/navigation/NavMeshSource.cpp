/*
 * Builds the shapes a mesh is baked from and decides whether they can be baked. The Add methods
 * store outlines unchecked and return the source for chaining; Problem then checks everything at
 * once and returns the first fault as text. Its checks are ordered so that later ones can rely on
 * earlier ones: cell size before the division by it, coordinate range before the convexity sums,
 * and each outline before the tile count.
 */
#include "navigation/NavMeshSource.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "navigation/NavMeshBakeLimits.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// Convex, not degenerate, and turning once round (a star turns twice).
bool IsConvexOutline(const std::vector<Vector2>& points) {
  const std::size_t n = points.size();
  float turning = 0;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
    Vector2 ab = b - a, bc = c - b;
    // Refuses repeated neighbouring points: an edge shorter than about 0.000001 has no usable
    // direction.
    if (ab.sqrMagnitude() < 1e-12f) return false;
    float cross = ab.x * bc.y - ab.y * bc.x;
    // Points in a straight line are allowed, but do not decide the winding; sign stays 0 until the
    // first real corner.
    if (std::fabs(cross) > 1e-9f) {
      int s = cross > 0 ? 1 : -1;
      if (sign != 0 && s != sign) return false;
      sign = s;
    }
    // Adds the signed turn at b. A square gives four quarter turns, 2 pi in total, or -2 pi when
    // wound the other way; a five-pointed star gives 4 pi and is refused although its turns share
    // one sign.
    turning += std::atan2(cross, Vector2::Dot(ab, bc));
  }
  return sign != 0 && std::fabs(std::fabs(turning) - 2 * kPi) < 0.01f;
}

std::string OutlineProblem(const std::vector<Vector2>& points) {
  if (points.size() < 3 || points.size() > NavMeshBakeLimits::kMaxOutlinePoints)
    return "an outline has 3 to " + std::to_string(NavMeshBakeLimits::kMaxOutlinePoints) + " points";
  for (Vector2 p : points)
    if (!p.IsFinite() || std::fabs(p.x) > NavMeshBakeLimits::kMaxCoordinate ||
        std::fabs(p.y) > NavMeshBakeLimits::kMaxCoordinate)
      return "a point lies beyond the coordinate range";
  if (!IsConvexOutline(points)) return "an outline must be convex and not degenerate";
  return {};
}

}  // namespace

// Half-edge vectors u and v are turned by the angle and combined into corners. Size (4, 2) at the
// origin, unturned, gives (-2, -1), (2, -1), (2, 1), (-2, 1): counter-clockwise.
std::vector<Vector2> NavMeshSource::Box(Vector2 center, Vector2 size, float angle) {
  float radians = angle * Mathf::Deg2Rad;
  Vector2 u{std::cos(radians) * size.x / 2, std::sin(radians) * size.x / 2};
  Vector2 v{-std::sin(radians) * size.y / 2, std::cos(radians) * size.y / 2};
  return {center - u - v, center + u - v, center + u + v, center - u + v};
}

NavMeshSource& NavMeshSource::AddWalkable(std::vector<Vector2> outline, int area) {
  walkable.push_back({std::move(outline), area});
  return *this;
}

NavMeshSource& NavMeshSource::AddObstacle(std::vector<Vector2> outline) {
  obstacles.push_back(std::move(outline));
  return *this;
}

std::string NavMeshSource::Problem() const {
  using Limits = NavMeshBakeLimits;
  // Written as a negated range so that NaN, which fails each comparison, is refused too.
  if (!(cellSize >= Limits::kMinCellSize && cellSize <= Limits::kMaxCellSize))
    return "cellSize lies outside 0.05 to 1";
  if (!(agentRadius >= 0 && agentRadius <= Limits::kMaxAgentRadius)) return "agentRadius lies outside 0 to 5";
  if (agentRadius / cellSize > Limits::kMaxRadiusCells) return "agentRadius is too large for the cellSize";
  if (walkable.empty()) return "no walkable shape";
  if (walkable.size() > Limits::kMaxShapes || obstacles.size() > Limits::kMaxShapes) return "too many shapes";
  // Outlines are not checked yet, so the first may be empty; the loop below refuses it before the
  // bounds are used.
  Vector2 min = walkable[0].outline.empty() ? Vector2{} : walkable[0].outline[0];
  Vector2 max = min;
  for (const Walkable& w : walkable) {
    if (std::string problem = OutlineProblem(w.outline); !problem.empty()) return "walkable: " + problem;
    if (w.area < 0 || w.area >= kAreaCount) return "walkable: area lies outside 0 to 15";
    for (Vector2 p : w.outline) {
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
  }
  for (const auto& o : obstacles)
    if (std::string problem = OutlineProblem(o); !problem.empty()) return "obstacles: " + problem;
  // The bounds cover walkable shapes alone: an obstacle far outside them does not enlarge the
  // bake.
  if (Limits::TileCount(min, max, cellSize) > Limits::kMaxTiles) return "the walkable ground is too large for the cellSize";
  return {};
}

}  // namespace engine
