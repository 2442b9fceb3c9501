/*
 * Turns the flat outlines of a navigation source into compressed tile cache layers, one tile per
 * call. The constructor works out each outline's bounds once, and Rasterize uses them to pass over
 * shapes that miss the tile. The rest goes through Recast in a fixed order: triangles into a
 * heightfield, its compact form, obstacles cut out, edges eroded, then layers, which the given
 * compressor packs. Rasterize is const and keeps its working data local, adding its results to the
 * caller's vector.
 */
#include "navigation/TileRasterizer.h"

#include <DetourCommon.h>
#include <Recast.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// Recast's objects must go back through its own free functions; these deleters see to it on every
// early return.
struct FreeHeightfield {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeLayers {
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Shapes lie at height 0; obstacles are marked over the whole height range.
constexpr float kObstacleLow = -10;
constexpr float kObstacleHigh = 10;

}  // namespace

// Bounds are stored in the order of the source's shapes, so one index serves both. The source's
// shapes must not change afterwards.
TileRasterizer::TileRasterizer(const NavMeshSource& source, const BakeGrid& grid) : source_(source), grid_(grid) {
  for (const auto& w : source.walkable) walkableBounds_.push_back(BoundsOf(w.outline));
  for (const auto& o : source.obstacles) obstacleBounds_.push_back(BoundsOf(o));
}

// The outline must have at least one point, since the first one seeds the box. Its y is the
// world's z.
TileRasterizer::Box TileRasterizer::BoundsOf(const std::vector<Vector2>& outline) {
  Box box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
  for (Vector2 p : outline) {
    box.minX = std::min(box.minX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxX = std::max(box.maxX, p.x);
    box.maxY = std::max(box.maxY, p.y);
  }
  return box;
}

bool TileRasterizer::Rasterize(int tx, int ty, dtTileCacheCompressor& compressor, std::vector<Layer>& layers) const {
  const float tileSide = grid_.tileCells * grid_.cellSize;
  const float border = grid_.borderCells * grid_.cellSize;
  // The tile is padded on all sides so that erosion at its edge sees the neighbouring ground. With
  // 32 tile cells and 4 border cells it is 40 across, and tile 1 covers cells 28 to 68 from the
  // origin.
  const int cells = grid_.tileCells + 2 * grid_.borderCells;
  float bmin[3] = {grid_.origin[0] + tx * tileSide - border, grid_.origin[1], grid_.origin[2] + ty * tileSide - border};
  // The height range mirrors the origin's around 0, so the origin's height must be negative for it
  // to hold the shapes.
  float bmax[3] = {bmin[0] + cells * grid_.cellSize, -grid_.origin[1], bmin[2] + cells * grid_.cellSize};
  const Box tile{bmin[0], bmin[2], bmax[0], bmax[2]};

  // Fans of the convex walkable outlines, each triangle with its area (1 + area number).
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  for (std::size_t i = 0; i < source_.walkable.size(); ++i) {
    if (!walkableBounds_[i].Overlaps(tile)) continue;
    const auto& outline = source_.walkable[i].outline;
    const int first = static_cast<int>(vertices.size() / 3);
    for (Vector2 p : outline) vertices.insert(vertices.end(), {p.x, 0.0f, p.y});
    // A fan around the first point, which covers the outline only if it is convex: five points
    // give 0-1-2, 0-2-3 and 0-3-4.
    for (int k = 1; k + 1 < static_cast<int>(outline.size()); ++k) {
      triangles.insert(triangles.end(), {first, first + k, first + k + 1});
      // Shifted by one because Recast takes area 0 as not walkable.
      areas.push_back(static_cast<unsigned char>(source_.walkable[i].area + 1));
    }
  }
  // A tile without walkable ground is a success that adds no layers.
  if (triangles.empty()) return true;

  rcContext context(false);
  std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, cells, cells, bmin, bmax, grid_.cellSize, grid_.cellHeight))
    return false;
  if (!rcRasterizeTriangles(&context, vertices.data(), static_cast<int>(vertices.size() / 3), triangles.data(),
                            areas.data(), static_cast<int>(areas.size()), *solid, grid_.walkableClimb))
    return false;
  std::unique_ptr<rcCompactHeightfield, FreeCompact> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, grid_.walkableHeight, grid_.walkableClimb, *solid, *compact))
    return false;
  // The compact form holds its own copy of the spans, so the first heightfield's memory can go
  // early.
  solid.reset();

  // Obstacles go before the erosion, so that the clearance is kept around them too.
  std::vector<float> outline3d;
  for (std::size_t i = 0; i < source_.obstacles.size(); ++i) {
    if (!obstacleBounds_[i].Overlaps(tile)) continue;
    outline3d.clear();
    for (Vector2 p : source_.obstacles[i]) outline3d.insert(outline3d.end(), {p.x, 0.0f, p.y});
    rcMarkConvexPolyArea(&context, outline3d.data(), static_cast<int>(source_.obstacles[i].size()), kObstacleLow,
                         kObstacleHigh, RC_NULL_AREA, *compact);
  }
  // The radius is in cells; erosion takes that much off every walkable edge.
  if (grid_.walkableRadius > 0 && !rcErodeWalkableArea(&context, grid_.walkableRadius, *compact)) return false;

  std::unique_ptr<rcHeightfieldLayerSet, FreeLayers> set(rcAllocHeightfieldLayerSet());
  // The border has served its purpose by now, and the layers leave it out.
  if (!set || !rcBuildHeightfieldLayers(&context, *compact, grid_.borderCells, grid_.walkableHeight, *set))
    return false;
  for (int i = 0; i < set->nlayers; ++i) {
    const rcHeightfieldLayer& layer = set->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = ty;
    header.tlayer = i;
    dtVcopy(header.bmin, layer.bmin);
    dtVcopy(header.bmax, layer.bmax);
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    Layer out;
    // The header and the packed heights, areas and connections end up in one block that Detour
    // allocates, so it outlives the layer set freed on return.
    if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &out.data,
                                             &out.size)))
      return false;
    layers.push_back(out);
  }
  return true;
}

}  // namespace engine
