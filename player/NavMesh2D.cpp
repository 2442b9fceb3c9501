/*
 * Answers plane queries with the 3D navigation mesh: the points are projected to 3D, the engine is
 * asked, and Convert turns its hit back into plane terms while passing on the query's own result.
 */
#include "player/NavMesh2D.h"

#include "navigation/NavMesh.h"
#include "player/NavMeshUtils2D.h"

namespace kv {
namespace {

// The hit is cleared first, so one that a caller reuses holds nothing from an earlier query when
// this one finds nothing. The distance is copied as the 3D query gave it, not measured again
// between the projected points.
bool Convert(bool found, const engine::NavMeshHit& hit3D, NavMeshHit2D& hit) {
  hit = {};
  if (!found) return false;
  hit.position = NavMeshUtils2D::ProjectTo2D(hit3D.position);
  hit.normal = NavMeshUtils2D::ProjectTo2D(hit3D.normal);
  hit.distance = hit3D.distance;
  hit.mask = hit3D.mask;
  hit.hit = hit3D.hit;
  return true;
}

}  // namespace

bool NavMesh2D::Raycast(engine::Vector2 sourcePosition, engine::Vector2 targetPosition, NavMeshHit2D& hit,
                        int areaMask) {
  engine::NavMeshHit hit3D;
  bool blocked = engine::NavMesh::Raycast(NavMeshUtils2D::ProjectTo3D(sourcePosition),
                                          NavMeshUtils2D::ProjectTo3D(targetPosition), hit3D, areaMask);
  return Convert(blocked, hit3D, hit);
}

bool NavMesh2D::SamplePosition(engine::Vector2 sourcePosition, NavMeshHit2D& hit, float maxDistance, int areaMask) {
  engine::NavMeshHit hit3D;
  bool found = engine::NavMesh::SamplePosition(NavMeshUtils2D::ProjectTo3D(sourcePosition), hit3D, maxDistance,
                                               areaMask);
  return Convert(found, hit3D, hit);
}

}  // namespace kv
