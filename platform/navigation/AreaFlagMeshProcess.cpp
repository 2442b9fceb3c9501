/*
 * Maps area numbers to filter flags while a tile is built, or empties a tile with too many
 * polygons.
 */
#include "navigation/AreaFlagMeshProcess.h"

#include "engine/runtime/Log.h"

namespace engine {

void AreaFlagMeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  if (params->polyCount > maxPolygons_) {
    if (!refusalLogged_) Log::Error("navigation mesh: a tile has more than {} polygons; it is not built", maxPolygons_);
    refusalLogged_ = true;
    params->polyCount = 0;  // the tile's data is then not made
    return;
  }
  // Area 1 sets bit 0 and area 16 bit 15; area 17 wraps round to bit 0 again.
  for (int i = 0; i < params->polyCount; ++i)
    polyFlags[i] = polyAreas[i] == 0 ? 0 : static_cast<unsigned short>(1u << ((polyAreas[i] - 1) & 15));
}

}  // namespace engine
