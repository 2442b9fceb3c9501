#pragma once

#include <utility>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class PolygonCollider2D;
}  // namespace engine

namespace kv {

class NavMeshAgent2D;

// Between the game's plane and the navigation mesh's 3D space: the plane's y axis
// is the mesh's z axis and the mesh's height is always 0.
class NavMeshUtils2D {
 public:
  // (x, y) to (x, 0, y).
  static engine::Vector3 ProjectTo3D(engine::Vector2 point) { return {point.x, 0, point.y}; }
  // (x, y, z) to (x, z).
  static engine::Vector2 ProjectTo2D(const engine::Vector3& point) { return {point.x, point.z}; }
  // A turn by a about z in the plane is a turn by -a about the vertical axis.
  static engine::Vector3 RotationTo3D(const engine::Vector3& eulerAngles) { return {0, -eulerAngles.z, 0}; }
  static engine::Vector3 ScaleTo3D(const engine::Vector3& scale) { return {scale.x, 1, scale.y}; }

  static engine::Vector3 ScaleFromBoxCollider2D(const engine::BoxCollider2D& collider);
  static engine::Vector3 ScaleFromCircleCollider2D(const engine::CircleCollider2D& collider);
  static engine::Vector3 ScaleFromPolygonCollider2D(const engine::PolygonCollider2D& collider);
  // Widens min and max to take in the collider's bounds.
  static void AdjustMinMax(const engine::Collider2D& collider, engine::Vector2& min, engine::Vector2& max);
  // Where the agent's straight walk towards `end` is blocked, or `end` when it is not.
  static engine::Vector2 FirstHitOnRayCastNavMesh(const NavMeshAgent2D& agent, engine::Vector2 end);
};

}  // namespace kv
