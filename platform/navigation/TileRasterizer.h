#pragma once

#include <DetourTileCacheBuilder.h>

#include <vector>

#include "navigation/NavMeshSource.h"

namespace engine {

// The grid of one bake in Recast's terms: the plane is cut into square tiles of
// `tileCells` cells; each tile is rasterised with a border wide enough for the
// clearance so that the tiles meet without seams.
struct BakeGrid {
  float origin[3] = {0, 0, 0};  // the lowest corner
  float cellSize = 0.1f;
  float cellHeight = 0.1f;
  int tileCells = 64;
  int borderCells = 0;
  int walkableRadius = 0;  // cells
  int walkableHeight = 0;  // cells
  int walkableClimb = 0;   // cells
  int tilesAcross = 0;
  int tilesDown = 0;
};

// Turns the source's shapes into tile cache layers, one tile at a time.
class TileRasterizer {
 public:
  // Compressed layer data made by dtAlloc; addTile takes it over, else dtFree it.
  struct Layer {
    unsigned char* data = nullptr;
    int size = 0;
  };

  TileRasterizer(const NavMeshSource& source, const BakeGrid& grid);
  // The layers of the tile (none where it holds no walkable ground); false when Recast fails.
  bool Rasterize(int tx, int ty, dtTileCacheCompressor& compressor, std::vector<Layer>& layers) const;

 private:
  struct Box {
    float minX, minY, maxX, maxY;
    bool Overlaps(const Box& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
  };
  static Box BoundsOf(const std::vector<Vector2>& outline);

  const NavMeshSource& source_;
  BakeGrid grid_;
  std::vector<Box> walkableBounds_;
  std::vector<Box> obstacleBounds_;
};

}  // namespace engine
