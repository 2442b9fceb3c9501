/*
 * Answers a 2D nearest-point question through the collider's 3D bounds, dropping the depth of the
 * result.
 */
#include "core/support/Extensions.h"
#include "physics/Collider2D.h"

namespace kv {

engine::Vector2 Extensions::ClosestPointOnBounds(const engine::Collider2D& collider, engine::Vector2 position) {
  engine::Vector3 nearest = collider.bounds().ClosestPoint({position.x, position.y, 0});
  return {nearest.x, nearest.y};
}

}  // namespace kv
