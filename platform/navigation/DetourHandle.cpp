/*
 * Pairs each Detour type with the library's matching free function; the Detour headers are
 * included here, so DetourHandle.h gets by with forward declarations.
 */
#include "navigation/DetourHandle.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourTileCache.h>

namespace engine {

void DetourFree::operator()(dtNavMesh* object) const { dtFreeNavMesh(object); }
void DetourFree::operator()(dtNavMeshQuery* object) const { dtFreeNavMeshQuery(object); }
void DetourFree::operator()(dtObstacleAvoidanceQuery* object) const { dtFreeObstacleAvoidanceQuery(object); }
void DetourFree::operator()(dtTileCache* object) const { dtFreeTileCache(object); }

}  // namespace engine
