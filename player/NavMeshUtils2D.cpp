/*
 * Derives mesh-space scales from 2D colliders, grows a bounding rectangle and casts an agent's ray
 * on the mesh. Each converts to or from mesh space with the header's inline projections where
 * needed.
 */
#include "player/NavMeshUtils2D.h"

#include <algorithm>

#include "navigation/NavMeshAgent.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PolygonCollider2D.h"
#include "player/NavMeshAgent2D.h"

namespace kv {

using engine::Vector2;
using engine::Vector3;

// A size of (2, 3) under a local scale of (2, 2) gives (4, 1, 6).
Vector3 NavMeshUtils2D::ScaleFromBoxCollider2D(const engine::BoxCollider2D& collider) {
  const Vector2 size = collider.size();
  return Vector3::Scale(ScaleTo3D(collider.transform().localScale()), {size.x, 1, size.y});
}

Vector3 NavMeshUtils2D::ScaleFromCircleCollider2D(const engine::CircleCollider2D& collider) {
  const float diameter = 2 * collider.radius();
  return Vector3::Scale(ScaleTo3D(collider.transform().localScale()), {diameter, 1, diameter});
}

// Only the object's scale counts here; the polygon's own extent is not included.
Vector3 NavMeshUtils2D::ScaleFromPolygonCollider2D(const engine::PolygonCollider2D& collider) {
  return ScaleTo3D(collider.transform().localScale());
}

// Both corners are read before they are written, so the caller must give them starting values.
void NavMeshUtils2D::AdjustMinMax(const engine::Collider2D& collider, Vector2& min, Vector2& max) {
  const engine::Bounds bounds = collider.bounds();
  const Vector3 low = bounds.min(), high = bounds.max();
  min = {std::min(min.x, low.x), std::min(min.y, low.y)};
  max = {std::max(max.x, high.x), std::max(max.y, high.y)};
}

// Without a 3D agent the result is `end`, the same as for a free way.
Vector2 NavMeshUtils2D::FirstHitOnRayCastNavMesh(const NavMeshAgent2D& agent, Vector2 end) {
  engine::NavMeshHit hit;
  const engine::NavMeshAgent* agent3D = agent.agent3D();
  if (agent3D && agent3D->Raycast(ProjectTo3D(end), hit)) return ProjectTo2D(hit.position);
  return end;
}

}  // namespace kv
