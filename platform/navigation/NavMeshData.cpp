/*
 * Bakes walkable outlines into a tiled Detour mesh on the ground plane, finds paths and corners on
 * it, and cuts obstacles out of it afterwards. Bake checks the source, then BuildTiles sets up the
 * tile cache, mesh and query, fills the tiles and derives graph_ from the finished mesh. Searches
 * run on graph_ and hand their polygons and portals to Funnel, which pulls them into corners.
 * Carve and Uncarve queue changes in the tile cache; UpdateCarving applies them and rebuilds
 * graph_, so searches do not see a carving before that call.
 */
#include "navigation/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/ParallelFor.h"
#include "navigation/AreaFlagMeshProcess.h"
#include "navigation/NavMeshBakeLimits.h"
#include "navigation/RunLengthTileCompressor.h"
#include "navigation/TileRasterizer.h"

namespace engine {
namespace {

constexpr float kCellHeight = 0.1f;
constexpr float kAgentHeight = 2.0f;
constexpr float kHalfHeightRange = 1.0f;  // the bake's vertical range around height 0
// Paths are searched by PathSearch; the Detour queries used here (rays, corners,
// closest points, walks along the surface) need no search nodes of their own.
constexpr int kQueryNodes = 64;
// Counts pieces, not carvings: Carve may split one box into as many as 8 by 8 = 64 of them.
constexpr int kMaxCarvings = 1024;
// A bake thread pays for itself from about this many tiles (a tile takes some
// tens of microseconds; small meshes of tests bake on the calling thread).
constexpr std::size_t kTilesPerBakeThread = 16;

// The number of bits that can tell `value` things apart: 1 gives 0, 5 gives 3, 4096 gives 12.
// Above 2^31 the shift would run out of bits.
unsigned int Log2Ceiling(unsigned int value) {
  unsigned int bits = 0;
  while ((1u << bits) < value) ++bits;
  return bits;
}

}  // namespace

NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::Bake(const NavMeshSource& source) {
  // Must come before the bounds below, which read the first point of the first outline without a
  // test.
  if (std::string problem = source.Problem(); !problem.empty()) {
    Log::Error("navigation mesh refused: {}", problem);
    return nullptr;
  }
  // The grid spans the walkable outlines alone. A Vector2's y is the world's z from here on.
  Vector2 min = source.walkable[0].outline[0], max = min;
  for (const auto& w : source.walkable)
    for (Vector2 p : w.outline) {
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
  std::unique_ptr<NavMeshData> data(new NavMeshData());
  data->agentRadius_ = source.agentRadius;
  data->cellSize_ = source.cellSize;
  if (!data->BuildTiles(source, min, max)) return nullptr;
  return data;
}

bool NavMeshData::BuildTiles(const NavMeshSource& source, Vector2 min, Vector2 max) {
  BakeGrid grid;
  grid.origin[0] = min.x;
  grid.origin[1] = -kHalfHeightRange;
  grid.origin[2] = min.y;
  grid.cellSize = source.cellSize;
  grid.cellHeight = kCellHeight;
  grid.tileCells = NavMeshBakeLimits::kTileCells;
  // The radius in whole cells, rounded up so that the agent keeps at least its radius from edges.
  // The small subtraction absorbs float error: a ratio of 3.00001 stays 3 cells instead of
  // becoming 4.
  grid.walkableRadius = static_cast<int>(std::ceil(source.agentRadius / source.cellSize - 1e-4f));
  grid.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
  grid.walkableClimb = 1;
  grid.borderCells = grid.walkableRadius + 3;
  const float tileSide = grid.tileCells * grid.cellSize;
  // Kept for Carve, which sizes its pieces by it.
  tileSide_ = tileSide;
  grid.tilesAcross = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / tileSide)));
  grid.tilesDown = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / tileSide)));
  const unsigned int tiles = static_cast<unsigned int>(grid.tilesAcross * grid.tilesDown);
  const unsigned int tileBits = Log2Ceiling(tiles);
  // Tile and polygon numbers share 22 bits of a 32-bit reference, which leaves Detour the 10 it
  // demands for its salt. 4096 tiles take 12 bits and leave 10, so 1024 polygons a tile; 5 tiles
  // take 3, and the cap of 16 applies.
  const unsigned int polyBits = std::min(16u, 22u - tileBits);

  // The cache keeps plain pointers to these three and calls them again whenever a carving rebuilds
  // a tile, so they have to live as long as it does.
  allocator_ = std::make_unique<dtTileCacheAlloc>();
  compressor_ = std::make_unique<RunLengthTileCompressor>();
  meshProcess_ = std::make_unique<AreaFlagMeshProcess>(1 << polyBits);
  dtTileCacheParams cacheParams{};
  dtVcopy(cacheParams.orig, grid.origin);
  cacheParams.cs = grid.cellSize;
  cacheParams.ch = grid.cellHeight;
  cacheParams.width = grid.tileCells;
  cacheParams.height = grid.tileCells;
  cacheParams.walkableHeight = kAgentHeight;
  cacheParams.walkableRadius = source.agentRadius;
  cacheParams.walkableClimb = grid.walkableClimb * kCellHeight;
  cacheParams.maxSimplificationError = 1.3f * grid.cellSize;
  cacheParams.maxTiles = static_cast<int>(tiles);
  cacheParams.maxObstacles = kMaxCarvings;
  tileCache_.reset(dtAllocTileCache());
  mesh_.reset(dtAllocNavMesh());
  query_.reset(dtAllocNavMeshQuery());
  if (!tileCache_ || !mesh_ || !query_ ||
      dtStatusFailed(tileCache_->init(&cacheParams, allocator_.get(), compressor_.get(), meshProcess_.get()))) {
    Log::Error("navigation mesh: cannot set up the tile cache");
    return false;
  }
  dtNavMeshParams meshParams{};
  dtVcopy(meshParams.orig, grid.origin);
  meshParams.tileWidth = tileSide;
  meshParams.tileHeight = tileSide;
  meshParams.maxTiles = 1 << tileBits;
  meshParams.maxPolys = 1 << polyBits;
  // The mesh first: the query is set up on an initialised mesh.
  if (dtStatusFailed(mesh_->init(&meshParams)) || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
    Log::Error("navigation mesh: cannot set up the mesh");
    return false;
  }

  // Rasterising is most of a bake and each tile's is its own: the tiles are
  // rasterised side by side, then added in row order as one at a time would.
  struct RasterizedTile {
    bool rasterized = false;
    std::vector<TileRasterizer::Layer> layers;
  };
  const TileRasterizer rasterizer(source, grid);
  // Sized before the threads start, so that each task writes its own element and nothing moves
  // under it.
  std::vector<RasterizedTile> rasterized(tiles);
  // The tasks share one rasterizer and one compressor, so Rasterize and the compressor must not
  // keep state between calls.
  ParallelFor(tiles, kTilesPerBakeThread, [&](std::size_t i) {
    // Tiles are numbered along the rows: with 5 across, number 7 is tile (2, 1).
    const int tx = static_cast<int>(i) % grid.tilesAcross, ty = static_cast<int>(i) / grid.tilesAcross;
    rasterized[i].rasterized = rasterizer.Rasterize(tx, ty, *compressor_, rasterized[i].layers);
  });
  bool built = true;
  for (std::size_t i = 0; i < rasterized.size(); ++i) {
    // False from the start once an earlier tile has failed; the loop below then adds nothing and
    // just frees the layers.
    bool stored = built && rasterized[i].rasterized;
    for (auto& layer : rasterized[i].layers) {
      // With DT_COMPRESSEDTILE_FREE_DATA the cache owns the data once the layer is added. A
      // refused layer still belongs to this loop, which frees it.
      if (stored && dtStatusSucceed(tileCache_->addTile(layer.data, layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
        continue;
      dtFree(layer.data);
      stored = false;
    }
    if (!built) continue;  // the failed bake's remaining layers are freed above
    const int tx = static_cast<int>(i) % grid.tilesAcross, ty = static_cast<int>(i) / grid.tilesAcross;
    // Needs all the layers of the tile in the cache. A tile without layers is no failure: it
    // simply adds no polygons.
    if (!stored || dtStatusFailed(tileCache_->buildNavMeshTilesAt(tx, ty, mesh_.get()))) {
      Log::Error("navigation mesh: cannot build tile ({}, {})", tx, ty);
      built = false;
    }
  }
  if (built) graph_.Build(*mesh_);
  return built;
}

// Fills `polygons` from the start on and returns how many it wrote, 0 when the search cannot
// begin. The whole search runs within the call, on the same search_ that FindCorners uses.
int NavMeshData::FindPath(dtPolyRef start, const Vector3& from, dtPolyRef end, const Vector3& to,
                          const dtQueryFilter& filter, std::span<dtPolyRef> polygons) const {
  if (!search_->Begin(graph_, start, from, end, to, filter)) return 0;
  search_->Run(PathSearch::kMaxNodes);
  return search_->Path(polygons);
}

namespace {

// The corners written so far; a corner where the last one lies replaces it.
class Corners {
 public:
  explicit Corners(std::span<Vector3> corners) : corners_(corners) {}
  int count() const { return count_; }
  // False once full.
  bool Add(const float* point) {
    // dtVequal allows a tiny distance, so near duplicates count as equal. The stored corner stays
    // and takes no further room, hence true.
    if (count_ > 0 && dtVequal(last_, point)) return true;
    dtVcopy(last_, point);
    // There is room here as long as callers stop at the first false and never pass an empty span;
    // Funnel keeps to both.
    corners_[static_cast<std::size_t>(count_++)] = {point[0], point[1], point[2]};
    return count_ < static_cast<int>(corners_.size());
  }

 private:
  std::span<Vector3> corners_;
  int count_ = 0;
  float last_[3] = {0, 0, 0};
};

}  // namespace

// Searches and pulls the path straight in one call, without going through polygon references.
// `partial` tells that the corners lead to the last polygon reached rather than to `end`.
int NavMeshData::FindCorners(dtPolyRef start, const Vector3& from, dtPolyRef end, const Vector3& to,
                             const dtQueryFilter& filter, int maxPolygons, std::span<Vector3> corners,
                             bool& partial, Inside inside) const {
  partial = false;
  if (maxPolygons <= 0 || !search_->Begin(graph_, start, from, end, to, filter)) return 0;
  search_->Run(PathSearch::kMaxNodes);
  static thread_local std::vector<int> nodes;
  static thread_local std::vector<std::uint32_t> crossed;
  static thread_local std::vector<NavMeshGraph::Portal> portals;
  nodes.resize(static_cast<std::size_t>(maxPolygons));
  // One crossing fewer than polygons: a path of 4 polygons has 3 portals.
  crossed.resize(nodes.size() - 1);
  const auto count = static_cast<std::size_t>(search_->Path(nodes, crossed));
  if (count == 0) return 0;
  portals.resize(count - 1);
  graph_.PortalsOf({crossed.data(), count - 1}, portals);
  // Also true when the path was cut off at maxPolygons, not just when the search failed to reach
  // the end.
  partial = nodes[count - 1] != graph_.NodeOf(end);
  Vector3 target = to;
  if (partial) {
    const float wanted[3] = {to.x, to.y, to.z};
    float closest[3];
    query_->closestPointOnPoly(graph_.RefOf(nodes[count - 1]), wanted, closest, nullptr);
    target = {closest[0], closest[1], closest[2]};
    // The caller's word was about `to` on `end`; the target is now another point on another
    // polygon, so Funnel has to place it itself.
    inside.to = false;
  }
  return Funnel(from, target, {nodes.data(), count}, portals, corners, inside);
}

int NavMeshData::StraightPath(const Vector3& from, const Vector3& to, std::span<const dtPolyRef> polygons,
                              std::span<Vector3> corners) const {
  if (polygons.empty()) return 0;
  static thread_local std::vector<int> nodes;
  nodes.resize(polygons.size());
  for (std::size_t i = 0; i < polygons.size(); ++i) nodes[i] = graph_.NodeOf(polygons[i]);
  // Only the two ends must be known to the graph, since Funnel places its points on them. A gap in
  // between ends the way early instead.
  if (nodes.front() < 0 || nodes.back() < 0) return 0;
  // The portals between the polygons, read once for all the funnel's restarts.
  static thread_local std::vector<NavMeshGraph::Portal> portals;
  portals.resize(polygons.size() - 1);
  // May be fewer than the polygons less one; Funnel ends the way at the first portal that is
  // missing.
  const int joined = graph_.PortalsAlong(nodes, portals);
  return Funnel(from, to, nodes, {portals.data(), static_cast<std::size_t>(joined)}, corners, {});
}

// Walks the portals in order, narrowing a funnel from the last corner, and adds a corner where the
// funnel closes. Returns the number of corners, start and end included, and stops early when
// `corners` is full. `nodes` must not be empty.
int NavMeshData::Funnel(const Vector3& from, const Vector3& to, std::span<const int> nodes,
                        std::span<const NavMeshGraph::Portal> portals, std::span<Vector3> corners,
                        Inside inside) const {
  if (corners.empty()) return 0;
  const int size = static_cast<int>(nodes.size());
  const int first = nodes.front(), last = nodes.back();
  const float startPoint[3] = {from.x, from.y, from.z}, endPoint[3] = {to.x, to.y, to.z};
  float start[3], end[3];
  const auto closest = [&](bool within, int node, const float* point, float* on) {
    // A point known to be on its polygon is taken as it is; any other is moved to the polygon's
    // boundary.
    if (within) dtVcopy(on, point);
    else graph_.ClosestOnBoundary(node, point, on);
  };
  closest(inside.from, first, startPoint, start);
  closest(inside.to, last, endPoint, end);
  Corners out(corners);
  if (!out.Add(start)) return out.count();
  if (size == 1) {
    out.Add(end);
    return out.count();
  }
  // The funnel: its apex, and its sides with the index of the portal that set
  // each; a side set by the end point is the end.
  struct Side {
    float point[3];
    int index = 0;
    bool isEnd = false;
  };
  float apex[3];
  dtVcopy(apex, start);
  int apexIndex = 0;
  Side left, right;
  dtVcopy(left.point, start);
  dtVcopy(right.point, start);
  const int joined = static_cast<int>(portals.size());
  for (int i = 0; i < size; ++i) {
    float portalLeft[3], portalRight[3];
    bool portalIsEnd = false;
    if (i + 1 < size) {
      if (i >= joined) {
        // Not neighbours: the way ends on this polygon.
        if (const int node = nodes[static_cast<std::size_t>(i)]; node >= 0)
          graph_.ClosestOnBoundary(node, endPoint, end);
        out.Add(end);
        return out.count();
      }
      dtVcopy(portalLeft, portals[static_cast<std::size_t>(i)].left);
      dtVcopy(portalRight, portals[static_cast<std::size_t>(i)].right);
      float along = 0;
      // A start lying on the first portal gives the funnel no usable direction, so that portal is
      // skipped.
      if (i == 0 && dtDistancePtSegSqr2D(apex, portalLeft, portalRight, along) < dtSqr(0.001f)) continue;
    } else {
      // The end acts as a last portal of no width, which forces both sides to close on it.
      dtVcopy(portalLeft, end);
      dtVcopy(portalRight, end);
      portalIsEnd = true;
    }
    // The right side first, then the left, mirrored (`sign`): a side narrows to
    // the portal, unless it would cross the other, whose point becomes the apex.
    const struct {
      Side& side;
      const Side& other;
      const float* portal;
      float sign;
    } sides[] = {{right, left, portalRight, 1.0f}, {left, right, portalLeft, -1.0f}};
    for (const auto& [side, other, portal, sign] : sides) {
      // A portal end outside the present side would widen the funnel, so the side stays.
      if (!(sign * dtTriArea2D(apex, side.point, portal) <= 0.0f)) continue;
      // With the apex at (0, 0), left at (-1, 1) and right at (1, 1) in x and z, a right end at
      // (0.5, 1) gives -0.5, then 1.5: the side moves in. At (-2, 1) it gives -3, then -1: it has
      // crossed the left side, and the way turns at (-1, 1). A side still at the apex has no
      // direction and takes any portal end.
      if (dtVequal(apex, side.point) || sign * dtTriArea2D(apex, other.point, portal) > 0.0f) {
        dtVcopy(side.point, portal);
        side.isEnd = portalIsEnd;
        side.index = i;
        continue;
      }
      dtVcopy(apex, other.point);
      apexIndex = other.index;
      if (!out.Add(apex) || other.isEnd) return out.count();
      for (Side* reset : {&left, &right}) {
        dtVcopy(reset->point, apex);
        reset->index = apexIndex;
        reset->isEnd = false;
      }
      // Scanning resumes at the portal after the one that set the new apex, as the loop adds one.
      // Portals already passed are read again, because the sides were reset.
      i = apexIndex;
      break;
    }
  }
  out.Add(end);
  return out.count();
}

// Uses the filter's include and exclude flags alone; its area costs play no part. The result is
// empty when no passing polygon lies within reach.
NavMeshData::Nearest NavMeshData::FindNearest(const Vector3& point, float reach, const dtQueryFilter& filter) const {
  const NavMeshGraph::Nearest nearest =
      graph_.NearestPassing(point, reach, filter.getIncludeFlags(), filter.getExcludeFlags());
  if (nearest.node < 0) return {};
  return {graph_.RefOf(nearest.node), nearest.point, nearest.inside};
}

// 0 for a reference the mesh does not hold, the same as for a polygon without flags.
int NavMeshData::AreaMaskOf(dtPolyRef ref) const {
  unsigned short flags = 0;
  return dtStatusSucceed(mesh_->getPolyFlags(ref, &flags)) ? flags : 0;
}

// Adds a turned box, grown by the agent's radius, as one or more obstacles. It is all or nothing:
// if one piece is refused, those before it are taken back and the result is empty.
NavMeshData::Carving NavMeshData::Carve(const Vector3& center, Vector2 halfSize, float yaw) {
  // A piece's bounds are the square round the circle round it; kept within 0.9 of a
  // tile's side, they overlap at most two tiles each way.
  constexpr int kMaxPiecesEachWay = 8;
  // The largest half side of a piece. With tiles of 6.4 it is about 2.04, so a half size of 5 with
  // a radius of 0.5 needs 3 pieces, each of half size 1.83.
  const float limit = 0.9f * tileSide_ / (2 * 1.41422f);
  const Vector2 half{halfSize.x + agentRadius_, halfSize.y + agentRadius_};
  const int across = std::clamp(static_cast<int>(std::ceil(half.x / limit)), 1, kMaxPiecesEachWay);
  const int down = std::clamp(static_cast<int>(std::ceil(half.y / limit)), 1, kMaxPiecesEachWay);
  const Vector2 piece{half.x / across, half.y / down};
  const Vector2 u{std::cos(yaw), std::sin(yaw)}, v{-std::sin(yaw), std::cos(yaw)};
  Carving carving;
  for (int i = 0; i < across; ++i)
    for (int k = 0; k < down; ++k) {
      // The piece's middle along the box's own axes: in that example -3.67, 0 and 3.67 along `u`.
      const Vector2 offset = u * (-half.x + (2 * i + 1) * piece.x) + v * (-half.y + (2 * k + 1) * piece.y);
      const float middle[3] = {center.x + offset.x, 0, center.z + offset.y};
      const float extents[3] = {piece.x, kHalfHeightRange, piece.y};
      dtObstacleRef ref = 0;
      // The cache turns its boxes the other way round.
      dtStatus status = tileCache_->addBoxObstacle(middle, extents, -yaw, &ref);
      if (dtStatusFailed(status)) {
        // Running out of obstacles is logged once per mesh; other refusals, such as a full request
        // queue, go unlogged.
        if (dtStatusDetail(status, DT_OUT_OF_MEMORY) && !carvingFullLogged_) {
          Log::Warning("navigation mesh: no room for more than {} carving pieces", kMaxCarvings);
          carvingFullLogged_ = true;
        }
        Uncarve(carving);
        return {};
      }
      carving.push_back(ref);
    }
  carvingChanged_ = true;
  return carving;
}

void NavMeshData::Uncarve(const Carving& carving) {
  for (unsigned int ref : carving)
    if (dtStatusFailed(tileCache_->removeObstacle(ref))) pendingUncarves_.push_back(ref);
  if (!carving.empty()) carvingChanged_ = true;
}

// Returns whether the mesh may have changed, in which case polygon references held elsewhere need
// checking.
bool NavMeshData::UpdateCarving() {
  if (!carvingChanged_) return false;
  // Retried before the updates, so that removals accepted now are handled in the same call.
  std::erase_if(pendingUncarves_, [this](unsigned int ref) { return dtStatusSucceed(tileCache_->removeObstacle(ref)); });
  // Each update rebuilds one tile; a frame rebuilds at most this many.
  constexpr int kTilesPerFrame = 64;
  bool upToDate = false;
  for (int i = 0; i < kTilesPerFrame && !upToDate; ++i) tileCache_->update(0, mesh_.get(), &upToDate);
  // Stays set while tiles or removals are left over, so that the next call carries on with them.
  carvingChanged_ = !upToDate || !pendingUncarves_.empty();
  // Rebuilt even when tiles are still waiting: the ones just replaced have new polygons, and the
  // graph would otherwise hold references to the old.
  graph_.Build(*mesh_);
  return true;
}

}  // namespace engine
