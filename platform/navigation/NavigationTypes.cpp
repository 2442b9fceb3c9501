/*
 * Enters the agent and obstacle components in the type registry under their names, with the
 * engine's types registered before them.
 */
#include "navigation/NavigationTypes.h"

#include "engine/EngineTypes.h"
#include "engine/assets/Reflection.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshObstacle.h"

namespace engine {

void RegisterNavigationTypes() {
  RegisterEngineTypes();
  Types::Register<NavMeshAgent, Component>("NavMeshAgent");
  Types::Register<NavMeshObstacle, Component>("NavMeshObstacle");
}

}  // namespace engine
