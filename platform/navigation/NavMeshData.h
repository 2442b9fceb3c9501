#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "navigation/DetourHandle.h"
#include "navigation/NavMeshGraph.h"
#include "navigation/NavMeshSource.h"
#include "navigation/PathSearch.h"

struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace engine {

// A baked navigation mesh: tiles kept in a tile cache so that carving obstacles
// rebuild only the tiles they touch, and the query objects that read it. Polygons
// carry their area as a flag bit (area a is bit a), so an area mask is a filter.
// The mesh's graph for the path search follows every rebuild of its tiles.
class NavMeshData {
 public:
  struct Nearest {
    dtPolyRef ref = 0;  // 0: none within reach
    Vector3 point;      // on the mesh, height 0
    bool inside = false;  // the point asked about lies within the polygon, and is `point`
  };
  // Which ends of a way lie within their polygons (Nearest::inside): those are
  // their own nearest points, which the corners then need not look for.
  struct Inside {
    bool from, to;
  };

  // Bakes the source; logs and gives none when it is refused.
  static std::unique_ptr<NavMeshData> Bake(const NavMeshSource& source);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  float agentRadius() const { return agentRadius_; }
  // How far from the mesh a point may lie and still be put on it: the clearance
  // the bake kept from edges, plus two cells.
  float snapDistance() const { return agentRadius_ + 2 * cellSize_; }

  const dtNavMesh& mesh() const { return *mesh_; }
  // For queries answered at once (shared, so never left half-done between calls).
  dtNavMeshQuery& query() const { return *query_; }
  const NavMeshGraph& graph() const { return graph_; }
  // A path at once between points on their polygons (see PathSearch): the number
  // of polygons written, 0 when either polygon is not on the mesh.
  int FindPath(dtPolyRef start, const Vector3& from, dtPolyRef end, const Vector3& to, const dtQueryFilter& filter,
               std::span<dtPolyRef> polygons) const;

  // The corners of the shortest way from `from` to `to` through the polygons of a
  // path (the funnel of their portals, as Detour's straight path has them): the
  // number written, 0 when the first or last polygon is not on the mesh. A path
  // whose polygons stop being neighbours ends at the last one's point nearest to `to`.
  int StraightPath(const Vector3& from, const Vector3& to, std::span<const dtPolyRef> polygons,
                   std::span<Vector3> corners) const;

  // A path at once as its corners: FindPath's polygons, up to `maxPolygons`, then
  // their StraightPath. When the end's polygon is not reached (`partial`), the
  // way ends at the last polygon's point nearest to `to`. The number of corners
  // written, 0 when either polygon is not on the mesh.
  int FindCorners(dtPolyRef start, const Vector3& from, dtPolyRef end, const Vector3& to, const dtQueryFilter& filter,
                  int maxPolygons, std::span<Vector3> corners, bool& partial, Inside inside = {}) const;

  // The polygon nearest to the point within `reach` in the plane, admitted by the filter.
  Nearest FindNearest(const Vector3& point, float reach, const dtQueryFilter& filter) const;
  Nearest Snap(const Vector3& point, const dtQueryFilter& filter) const {
    return FindNearest(point, snapDistance(), filter);
  }
  // The area mask bit of a polygon (0 for an invalid reference).
  int AreaMaskOf(dtPolyRef ref) const;

  // Cuts a box out of the mesh, widened by the bake's clearance: `center` in 3D,
  // `halfSize` in the plane (x, z), `yaw` in radians about the vertical axis from
  // the x axis towards z. The cache marks an obstacle in at most 8 tiles, so a
  // large box goes in as pieces that touch at most 4 tiles each (up to 64 pieces).
  // Gives no pieces when the cache cannot take them now (try again next frame)
  // or is full.
  using Carving = std::vector<unsigned int>;
  Carving Carve(const Vector3& center, Vector2 halfSize, float yaw);
  void Uncarve(const Carving& carving);
  // Rebuilds the tiles that carving changes touch; true when tiles may have changed.
  bool UpdateCarving();

 private:
  NavMeshData() = default;
  bool BuildTiles(const NavMeshSource& source, Vector2 min, Vector2 max);
  // The straight path through nodes of the graph whose portals are given up to
  // the first two that are not neighbours.
  int Funnel(const Vector3& from, const Vector3& to, std::span<const int> nodes,
             std::span<const NavMeshGraph::Portal> portals, std::span<Vector3> corners, Inside inside) const;

  float agentRadius_ = 0;
  float cellSize_ = 0;
  float tileSide_ = 0;
  // What the tile cache was given outlives it: members go in reverse order.
  std::unique_ptr<dtTileCacheAlloc> allocator_;
  std::unique_ptr<dtTileCacheCompressor> compressor_;
  std::unique_ptr<dtTileCacheMeshProcess> meshProcess_;
  DetourHandle<dtNavMesh> mesh_;
  DetourHandle<dtNavMeshQuery> query_;
  DetourHandle<dtTileCache> tileCache_;
  NavMeshGraph graph_;
  std::unique_ptr<PathSearch> search_ = std::make_unique<PathSearch>();
  std::vector<unsigned int> pendingUncarves_;
  bool carvingChanged_ = false;
  bool carvingFullLogged_ = false;
};

}  // namespace engine
