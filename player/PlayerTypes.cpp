#include "player/PlayerTypes.h"

#include "platform/engine/Reflection.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "player/NavMeshAgent2D.h"
#include "player/NavMeshObstacle2D.h"
#include "player/NavMeshPathfindingIterationsPerFrame.h"

namespace kv {

void RegisterPlayerTypes() {
  engine::RegisterNavigationTypes();
  engine::RegisterPhysicsTypes();
  engine::Types::Register<NavMeshAgent2D, engine::Component>("NavMeshAgent2D");
  engine::Types::Register<NavMeshObstacle2D, engine::Component>("NavMeshObstacle2D");
  engine::Types::Register<NavMeshPathfindingIterationsPerFrame, engine::Component>(
      "NavMeshPathfindingIterationsPerFrame");
}

}  // namespace kv
