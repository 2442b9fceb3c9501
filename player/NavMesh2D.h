#pragma once

#include "engine/math/Vector2.h"
#include "player/NavMeshHit2D.h"

namespace kv {

// The navigation mesh's queries in the plane.
class NavMesh2D {
 public:
  // An area mask that admits every area.
  static constexpr int AllAreas = -1;

  // The straight walk between the two points on the areas of the mask: true when
  // it is blocked, with where it stops in `hit`; false with an all-zero hit.
  static bool Raycast(engine::Vector2 sourcePosition, engine::Vector2 targetPosition, NavMeshHit2D& hit,
                      int areaMask);
  // The mesh point nearest to the source within `maxDistance`; false with an
  // all-zero hit when there is none.
  static bool SamplePosition(engine::Vector2 sourcePosition, NavMeshHit2D& hit, float maxDistance, int areaMask);
};

}  // namespace kv
