#pragma once

#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>

namespace engine {

// Gives every polygon of a rebuilt tile the flag bit of its area, so that query
// filters select areas by mask. Bake areas are 1 + the area number (0 is none).
// A tile with more polygons than references can tell apart is refused (and said
// so once): it is not built, rather than built with references that collide.
class AreaFlagMeshProcess final : public dtTileCacheMeshProcess {
 public:
  explicit AreaFlagMeshProcess(int maxPolygons) : maxPolygons_(maxPolygons) {}
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;

 private:
  int maxPolygons_;
  bool refusalLogged_ = false;
};

}  // namespace engine
