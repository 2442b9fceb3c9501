#pragma once

#include <limits>
#include <span>
#include <vector>

#include "engine/scene/Layers.h"
#include "engine/math/Vector2.h"
#include "physics/Ray.h"
#include "physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

// The 2D queries of the current world's physics (see Physics2DWorld for what
// they see). Angles in degrees; without a layer mask, every layer but
// "Ignore Raycast".
class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                   LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  static int OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                                LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  // Nearest first, one hit per collider.
  static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                             float distance = kInfinity, LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  // What a pointer ray (from a camera) meets first in the 2D world.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = kInfinity,
                                         LayerMask layerMask = LayerMask::DefaultRaycastLayers());

  // Whether queries report triggers (on unless turned off).
  static bool queriesHitTriggers();
  static void queriesHitTriggers(bool value);
  static void SyncTransforms();
};

}  // namespace engine
