/*
 * A stateless front for the physics of whichever world is current. A call looks up that world's
 * Physics2DWorld and passes its arguments on unchanged.
 */
#include "physics/Physics2D.h"

#include "engine/scene/World.h"
#include "physics/Physics2DWorld.h"

namespace engine {
namespace {

// Looked up anew for each call instead of being kept, so a change of current world takes effect
// with the next query.
Physics2DWorld& Current() { return World::Current().Get<Physics2DWorld>(); }

}  // namespace

int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                     LayerMask layerMask) {
  return Current().OverlapCircle(point, radius, results, layerMask);
}

// Returns a vector of its own, whereas the NonAlloc form works on storage that the caller owns and
// can reuse between queries.
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask) {
  return Current().OverlapCircleAll(point, radius, layerMask);
}

int Physics2D::OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                                  LayerMask layerMask) {
  return Current().OverlapBox(point, size, angle, results, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, LayerMask layerMask) {
  return Current().OverlapBoxAll(point, size, angle, layerMask);
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                               LayerMask layerMask) {
  return Current().Raycast(origin, direction, results, distance, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
  // Leaving out the results span selects the overload that returns a single hit.
  return Current().Raycast(origin, direction, distance, layerMask);
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, LayerMask layerMask) {
  return Current().GetRayIntersection(ray, distance, layerMask);
}

bool Physics2D::queriesHitTriggers() { return Current().queriesHitTriggers(); }
void Physics2D::queriesHitTriggers(bool value) { Current().queriesHitTriggers(value); }
// FixedStep syncs by itself; call this when a query between two steps must see a transform that
// was changed since the last one.
void Physics2D::SyncTransforms() { Current().SyncTransforms(); }

}  // namespace engine
