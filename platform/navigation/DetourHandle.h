#pragma once

#include <memory>

class dtNavMesh;
class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
class dtTileCache;

namespace engine {

// Frees what Detour allocated, by Detour's own functions.
struct DetourFree {
  void operator()(dtNavMesh* object) const;
  void operator()(dtNavMeshQuery* object) const;
  void operator()(dtObstacleAvoidanceQuery* object) const;
  void operator()(dtTileCache* object) const;
};

// An owning handle to an object Detour allocated.
template <class T>
using DetourHandle = std::unique_ptr<T, DetourFree>;

}  // namespace engine
