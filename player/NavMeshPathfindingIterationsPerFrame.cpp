#include "player/NavMeshPathfindingIterationsPerFrame.h"

#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace kv {

void NavMeshPathfindingIterationsPerFrame::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("iterations", iterations);
}

void NavMeshPathfindingIterationsPerFrame::Awake() {
  auto& navigation = world().Get<engine::NavigationSystem>();
  engine::Log::Info("Setting NavMesh Pathfinding Iterations Per Frame from {} to {}",
                    navigation.pathfindingIterationsPerFrame(), iterations);
  navigation.pathfindingIterationsPerFrame(iterations);
}

}  // namespace kv
