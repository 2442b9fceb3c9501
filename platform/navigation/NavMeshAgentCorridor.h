#pragma once

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <type_traits>

namespace engine {

// What an agent holds of Detour: the corridor of its path and the filter of its
// areas. Kept apart from NavMeshAgent.h, which the game includes, so that
// Detour's headers stay inside the navigation layer.
struct NavMeshAgentCorridor {
  dtPathCorridor path;
  dtQueryFilter filter;
};

// The agent keeps its polygon as a plain number.
static_assert(std::is_same_v<dtPolyRef, unsigned int>);

}  // namespace engine
