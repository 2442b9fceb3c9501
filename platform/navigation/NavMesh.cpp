/*
 * Forwards the static navigation calls to the current world's NavigationSystem, which supplies the
 * mesh for the queries and holds the iteration budget.
 */
#include "navigation/NavMesh.h"

#include "engine/scene/World.h"
#include "navigation/NavMeshQueries.h"
#include "navigation/NavigationSystem.h"

namespace engine {
namespace {

// Looked up on each call and not kept, so a change of the current world takes effect with the next
// call.
NavigationSystem& Navigation() { return World::Current().Get<NavigationSystem>(); }

}  // namespace

// NavMeshQueries takes the result argument last, so the mask and the hit change places here.
bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask) {
  return NavMeshQueries::Raycast(Navigation().mesh(), sourcePosition, targetPosition, areaMask, hit);
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  return NavMeshQueries::SamplePosition(Navigation().mesh(), sourcePosition, maxDistance, areaMask, hit);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
  return NavMeshQueries::CalculatePath(Navigation().mesh(), sourcePosition, targetPosition, areaMask, path);
}

int NavMesh::pathfindingIterationsPerFrame() { return Navigation().pathfindingIterationsPerFrame(); }

void NavMesh::pathfindingIterationsPerFrame(int iterations) { Navigation().pathfindingIterationsPerFrame(iterations); }

}  // namespace engine
