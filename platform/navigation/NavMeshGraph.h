#pragma once

#include <DetourNavMesh.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// The mesh's polygons as a graph, read from the mesh when it is baked and again
// whenever carving rebuilds tiles: each polygon's neighbours with the middle of
// the edge they share (for the path search), the connected regions (polygons of
// two regions are joined by no way at all, whatever the areas walked), and the
// polygons by tile column (for the nearest-polygon questions, which take points
// in the plane; the mesh lies flat).
//
// The path search tells a polygon entered across a tile border's side from the
// same polygon entered otherwise, as Detour's does: each is an entry of its own.
// A polygon's first entry has its number; the others follow the polygons.
class NavMeshGraph {
 public:
  struct Link {
    int node;
    int entry;             // `node` as this link enters it
    float middle[3];       // of the edge crossed into `node`
    unsigned short flags;  // the area flags of `node`
  };
  struct Nearest {
    int node = -1;  // -1: none
    Vector3 point;  // on the node's polygon, height 0
    float distance = 0;
  };

  // Reads the mesh again, unless none of its tiles changed since the last reading.
  void Build(const dtNavMesh& mesh);

  int size() const { return static_cast<int>(nodes_.size()); }
  int entries() const { return size() + static_cast<int>(laterEntries_.size()); }
  int NodeOfEntry(int entry) const { return entry < size() ? entry : laterEntries_[entry - size()]; }
  // The node of a polygon, or -1 for a reference that is not on the mesh.
  int NodeOf(dtPolyRef ref) const;
  dtPolyRef RefOf(int node) const { return nodes_[node].ref; }
  int RegionOf(int node) const { return nodes_[node].region; }
  std::span<const Link> LinksOf(int node) const {
    return {links_.data() + linkStart_[node], links_.data() + linkStart_[node + 1]};
  }
  // The polygon nearest to the point among those whose flags include one of
  // `include` and none of `exclude`, within `reach`.
  Nearest NearestPassing(const Vector3& point, float reach, unsigned short include, unsigned short exclude) const;
  // The polygon of the region nearest to the point.
  Nearest NearestInRegion(int region, const Vector3& point) const;

 private:
  struct Node {
    dtPolyRef ref = 0;
    unsigned short flags = 0;
    int region = 0;
    float min[2] = {0, 0};  // the polygon's bounds in the plane (x, z)
    float max[2] = {0, 0};
  };
  // A tile column of the mesh's grid; a column's nodes lie together.
  struct Cell {
    int x = 0, y = 0;
  };
  struct Region {
    Cell min, max;  // the columns it touches
  };

  void ReadTiles(const dtNavMesh& mesh);
  void LinkNodes(const dtNavMesh& mesh);
  void LabelRegions();
  Cell CellAt(float x, float z) const;
  // The nearest node that `accept` takes among the columns from `min` to `max`,
  // searched in rings outward from the point's column.
  template <class Accept>
  Nearest NearestAmong(const Vector3& point, Cell min, Cell max, Accept&& accept) const;
  // A polygon under the point in its column that `accept` takes, or -1.
  template <class Accept>
  int Under(const Vector3& point, Accept&& accept) const;
  // The point of the node's polygon nearest to the point.
  Vector3 ClosestPoint(int node, const Vector3& point) const;
  // The polygon's corners into `verts`; returns how many.
  int CornersOf(int node, float* verts) const;

  const dtNavMesh* mesh_ = nullptr;
  std::vector<dtPolyRef> tiles_;  // by the mesh's tile index: its first polygon as last read, 0 for none
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> linkStart_;  // by node, and one more to close the last
  std::vector<Link> links_;
  std::vector<int> laterEntries_;  // the node of each entry after the first ones
  std::vector<int> tileFirst_;     // by the mesh's tile index: the node of its first polygon
  std::vector<int> cellFirst_;     // by column: its first node, and one more to close the last
  Cell cellMin_;
  int cellsAcross_ = 0, cellsDown_ = 0;
  float tileWidth_ = 1, tileHeight_ = 1;
  float origin_[2] = {0, 0};
  std::vector<Region> regions_;
  // Room the readings reuse.
  std::vector<std::array<int, 3>> sideEntries_;
  std::vector<int> regionParent_;
};

}  // namespace engine
