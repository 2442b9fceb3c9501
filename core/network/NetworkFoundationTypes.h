#pragma once

namespace kv {

// Registers the networking layer's types and the game's networked bases
// (NetworkBehaviourNonAlloc, NetworkName, NetworkProximityGridChecker); safe to
// call again.
void RegisterNetworkFoundationTypes();

}  // namespace kv
