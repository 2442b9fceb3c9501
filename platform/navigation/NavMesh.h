#pragma once

#include "navigation/NavMeshHit.h"
#include "navigation/NavMeshPath.h"

namespace engine {

// The current world's navigation mesh (see NavigationSystem and NavMeshQueries).
class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask);
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
  static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path);
  // The path finder's search iterations per frame, for all agents of the world together.
  static int pathfindingIterationsPerFrame();
  static void pathfindingIterationsPerFrame(int iterations);
};

}  // namespace engine
