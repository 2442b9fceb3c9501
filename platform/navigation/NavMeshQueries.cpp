/*
 * Answers ray, nearest-point and path questions on a NavMeshData through Detour. Each query sets
 * up the calling thread's filter from the area mask, finds the mesh polygon for its points, and
 * stops early when there is none. What Detour returns is then flattened to height 0 or turned into
 * a NavMeshHit. No state passes from one question to the next.
 */
#include "navigation/NavMeshQueries.h"

#include <array>
#include <cfloat>

namespace engine {
namespace {

// One filter per thread, given the mask of each question: making one sets the
// cost of every area, which is more than a path query's own bookkeeping.
const dtQueryFilter& FilterFor(int areaMask) {
  // The reference returned is to this one object, and the next call on the same thread overwrites
  // its mask, so it must not be kept past the current question. Masks keep their low 16 bits, one
  // per area: -1 becomes 0xffff.
  static thread_local dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
  return filter;
}

}  // namespace

// Returns a copy, which later queries on the thread do not change.
dtQueryFilter NavMeshQueries::AreaFilter(int areaMask) { return FilterFor(areaMask); }

bool NavMeshQueries::Raycast(const NavMeshData* mesh, const Vector3& source, const Vector3& target, int areaMask,
                             NavMeshHit& hit) {
  hit = {};
  const dtQueryFilter& filter = FilterFor(areaMask);
  NavMeshData::Nearest start = mesh ? mesh->Snap(source, filter) : NavMeshData::Nearest{};
  // A target that is not finite is answered like a source off the mesh: blocked at once, with
  // distance 0 and no normal.
  if (start.ref == 0 || !target.IsFinite()) {
    hit.position = {source.x, 0, source.z};
    hit.hit = true;
    return true;
  }
  const float end[3] = {target.x, 0, target.z};
  const float from[3] = {start.point.x, 0, start.point.z};
  float t = FLT_MAX;
  float normal[3] = {0, 0, 0};
  std::array<dtPolyRef, 256> visited;
  int count = 0;
  mesh->query().raycast(start.ref, from, end, &filter, &t, normal, visited.data(), &count,
                       static_cast<int>(visited.size()));
  // Detour gives t as the fraction of the way walked, and FLT_MAX when the end was reached. From x
  // 0 to x 10, a t of 0.25 puts the hit at 2.5.
  if (t > 1) return false;
  hit.position = {from[0] + (end[0] - from[0]) * t, 0, from[2] + (end[2] - from[2]) * t};
  hit.normal = {normal[0], 0, normal[2]};
  // Measured from the snapped start, which can differ from the source.
  hit.distance = Vector3::Distance(hit.position, start.point);
  hit.mask = count > 0 ? mesh->AreaMaskOf(visited[count - 1]) : mesh->AreaMaskOf(start.ref);
  hit.hit = true;
  return true;
}

bool NavMeshQueries::SamplePosition(const NavMeshData* mesh, const Vector3& source, float maxDistance, int areaMask,
                                    NavMeshHit& hit) {
  hit = {};
  if (!mesh) return false;
  NavMeshData::Nearest nearest = mesh->FindNearest(source, maxDistance, FilterFor(areaMask));
  if (nearest.ref == 0) return false;
  hit.position = nearest.point;
  hit.distance = Vector2::Distance({source.x, source.z}, {nearest.point.x, nearest.point.z});
  hit.mask = mesh->AreaMaskOf(nearest.ref);
  hit.hit = true;
  return true;
}

bool NavMeshQueries::CalculatePath(const NavMeshData* mesh, const Vector3& source, const Vector3& target,
                                   int areaMask, NavMeshPath& path) {
  if (!mesh) return false;
  const dtQueryFilter& filter = FilterFor(areaMask);
  NavMeshData::Nearest start = mesh->Snap(source, filter);
  NavMeshData::Nearest end = mesh->Snap(target, filter);
  // This return and the next come before path is touched, which keeps the caller's old path whole
  // on failure.
  if (start.ref == 0 || end.ref == 0) return false;
  // Shared by all calls on the thread, so the corners found are copied into path before returning.
  static thread_local std::array<Vector3, kMaxCorners> corners;
  bool partial = false;
  const int cornerCount =
      mesh->FindCorners(start.ref, start.point, end.ref, end.point, filter, kMaxPathPolygons, corners, partial,
                        {start.inside, end.inside});
  if (cornerCount == 0) return false;
  path.corners.clear();
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back({corners[i].x, 0, corners[i].z});
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

}  // namespace engine
