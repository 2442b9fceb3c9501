/*
 * Registers the game's networked base class and the two components shown here that derive from it.
 */
#include "core/NetworkFoundationTypes.h"

#include "core/NetworkBehaviourNonAlloc.h"
#include "core/NetworkName.h"
#include "core/NetworkProximityGridChecker.h"
#include "platform/engine/Reflection.h"
#include "platform/net/NetTypes.h"

namespace kv {

void RegisterNetworkFoundationTypes() {
  // The engine's net types go first, since the classes below build on engine::NetworkBehaviour.
  engine::RegisterNetTypes();
  engine::Types::Register<NetworkBehaviourNonAlloc, engine::NetworkBehaviour>("NetworkBehaviourNonAlloc");
  engine::Types::Register<NetworkName, NetworkBehaviourNonAlloc>("NetworkName");
  engine::Types::Register<NetworkProximityGridChecker, NetworkBehaviourNonAlloc>("NetworkProximityGridChecker");
}

}  // namespace kv
