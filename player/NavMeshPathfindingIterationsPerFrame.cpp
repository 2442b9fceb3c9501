/*
 * Applies a configured path-finding budget to the world's navigation system as the component
 * wakes; later changes to the field have no effect by themselves.
 */
#include "player/NavMeshPathfindingIterationsPerFrame.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "navigation/NavigationSystem.h"

namespace kv {

void NavMeshPathfindingIterationsPerFrame::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("iterations", iterations);
}

void NavMeshPathfindingIterationsPerFrame::Awake() {
  auto& navigation = world().Get<engine::NavigationSystem>();
  // Logged before the assignment, while the old value can still be read.
  engine::Log::Info("Setting NavMesh Pathfinding Iterations Per Frame from {} to {}",
                    navigation.pathfindingIterationsPerFrame(), iterations);
  navigation.pathfindingIterationsPerFrame(iterations);
}

}  // namespace kv
