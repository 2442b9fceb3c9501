#pragma once

#include "core/network/NetworkBehaviourNonAlloc.h"

namespace kv {

// Sits on the networked objects of the world's templates and does nothing of its
// own: who observes an object is the server's interest rule.
class NetworkProximityGridChecker : public NetworkBehaviourNonAlloc {};

}  // namespace kv
