/*
 * Registers the networked component types under their names, each with its base type;
 * NetworkBehaviourNonAlloc goes in before the two types that name it as their base, so keep that
 * order.
 */
#include "core/network/NetworkFoundationTypes.h"

#include "core/network/NetworkBehaviourNonAlloc.h"
#include "core/network/NetworkName.h"
#include "core/network/NetworkProximityGridChecker.h"
#include "engine/assets/Reflection.h"
#include "net/NetTypes.h"

namespace kv {

void RegisterNetworkFoundationTypes() {
  engine::RegisterNetTypes();
  engine::Types::Register<NetworkBehaviourNonAlloc, engine::NetworkBehaviour>("NetworkBehaviourNonAlloc");
  engine::Types::Register<NetworkName, NetworkBehaviourNonAlloc>("NetworkName");
  engine::Types::Register<NetworkProximityGridChecker, NetworkBehaviourNonAlloc>("NetworkProximityGridChecker");
}

}  // namespace kv
