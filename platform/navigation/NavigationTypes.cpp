#include "platform/navigation/NavigationTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/Reflection.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"

namespace engine {

void RegisterNavigationTypes() {
  RegisterEngineTypes();
  Types::Register<NavMeshAgent, Component>("NavMeshAgent");
  Types::Register<NavMeshObstacle, Component>("NavMeshObstacle");
}

}  // namespace engine
