#pragma once

#include "navigation/NavMeshData.h"
#include "navigation/NavMeshHit.h"
#include "navigation/NavMeshPath.h"

namespace engine {

// The mesh's answers that the static NavMesh and the agents share. Points are
// taken in the plane (their height is ignored) and returned at height 0; a source
// counts as on the mesh within the mesh's snap distance. Without a mesh (none),
// every point is off it.
class NavMeshQueries {
 public:
  // A filter that admits the areas of the mask (-1: every area).
  static dtQueryFilter AreaFilter(int areaMask);

  // The straight walk from source to target: true when it is blocked, with the
  // hit where it stops (at the source itself when the source is off the mesh);
  // false with an all-zero hit when the way is free.
  static bool Raycast(const NavMeshData* mesh, const Vector3& source, const Vector3& target, int areaMask,
                      NavMeshHit& hit);
  // The mesh point nearest to the source within `maxDistance`; false with an
  // all-zero hit when there is none.
  static bool SamplePosition(const NavMeshData* mesh, const Vector3& source, float maxDistance, int areaMask,
                             NavMeshHit& hit);
  // A path at once, without the per-frame budget: true for a complete or a partial
  // one (the target lies where it cannot be reached); false, with `path` left as
  // it was, when the source or the target is off the mesh.
  static bool CalculatePath(const NavMeshData* mesh, const Vector3& source, const Vector3& target, int areaMask,
                            NavMeshPath& path);

  static constexpr int kMaxPathPolygons = 4096;
  static constexpr int kMaxCorners = 256;
};

}  // namespace engine
