#pragma once

#include <DetourNavMesh.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// The mesh's polygons as a graph, read from the mesh when it is baked; when
// carving rebuilds tiles, only those tiles are read again, with the links of the
// tiles round them: each polygon's neighbours with the part of the edge they
// share (for the path search), the connected regions (polygons of two regions
// are joined by no way at all, whatever the areas walked), and the polygons by
// tile column (for the nearest-polygon questions, which take points in the plane;
// the mesh lies flat).
//
// The path search tells a polygon entered across a tile border's side from the
// same polygon entered otherwise, as Detour's does: each is an entry of its own,
// four to a node (the node times four, plus the side: 0 within a tile).
//
// A tile's nodes and links keep their room when it is rebuilt no larger; a larger
// one moves to new room at the end, and the whole is read again once the room
// left behind outgrows what is in use.
class NavMeshGraph {
 public:
  static constexpr int kEntriesPerNode = 4;

  // What the search reads of a link, small so that a polygon's links take one or
  // two cache lines; the edge crossed lies apart (see PortalOf).
  struct Link {
    int entry;             // of the node this link enters
    unsigned short flags;  // the area flags of that node
    std::uint16_t onwardCount;  // the links of that node, so that a search reads no span of it
    std::uint32_t onwardFirst;
    float middle[3];  // of the edge crossed: where a path enters that node
    int node() const { return static_cast<int>(static_cast<unsigned>(entry) / kEntriesPerNode); }
  };
  // What a path search walks from the middle of each link to the middles of the
  // first links onward, worked out once with the links (the search only reads
  // them): rows of kSteps, by link; the search works out those past them.
  static constexpr int kSteps = 4;
  // The length walked from one point to another, the same to the bit wherever it
  // is worked out.
  static float Distance(const float* from, const float* to) {
    const float dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  struct Nearest {
    int node = -1;  // -1: none
    Vector3 point;  // on the node's polygon, height 0
    float distance = 0;
    bool inside = false;  // the point asked about lies within the polygon (and is `point`)
  };

  // Reads what changed in the mesh since the last reading (all of it the first time).
  void Build(const dtNavMesh& mesh);

  // Nodes are numbered below size(); some numbers may stand for no polygon.
  int size() const { return static_cast<int>(nodes_.size()); }
  int entries() const { return size() * kEntriesPerNode; }
  // The node of a polygon, or -1 for a reference that is not on the mesh.
  int NodeOf(dtPolyRef ref) const;
  dtPolyRef RefOf(int node) const { return refs_[static_cast<std::size_t>(node)]; }
  int RegionOf(int node) const { return rootRegion_[nodes_[node].root]; }
  std::span<const Link> LinksOf(int node) const {
    const Span span = spans_[node];
    return {links_.data() + span.first, span.count};
  }
  // The part of the edge from one node into a neighbour that a path crosses, left
  // and right as Detour's portals have them.
  struct Portal {
    float left[3], right[3];
  };
  // The portals between the nodes of a path, one fewer than the nodes, up to the
  // first two that are not neighbours (or are no nodes, -1): how many were written.
  int PortalsAlong(std::span<const int> nodes, std::span<Portal> portals) const;
  // The portals of the links given by their place among all links (IndexOf).
  void PortalsOf(std::span<const std::uint32_t> links, std::span<Portal> portals) const;
  std::uint32_t IndexOf(const Link& link) const { return static_cast<std::uint32_t>(&link - links_.data()); }
  // All links by that place, for a search that keeps places, not pointers: a
  // link's links onward start at links() + onwardFirst, its row of steps onward
  // at steps() + place * kSteps, and backs()[place] marks which of the first
  // kBackBits of them lead back to the node the link leaves (bit m for the m-th):
  // a path search takes none of them.
  static constexpr int kBackBits = 8;
  const Link* links() const { return links_.data(); }
  const float* steps() const { return steps_.data(); }
  const std::uint8_t* backs() const { return backs_.data(); }
  // The point of the node's polygon nearest to `point` in the plane, with the
  // height of the point when inside, of the edge otherwise.
  void ClosestOnBoundary(int node, const float* point, float* closest) const;
  // The polygon nearest to the point among those whose flags include one of
  // `include` and none of `exclude`, within `reach`.
  Nearest NearestPassing(const Vector3& point, float reach, unsigned short include, unsigned short exclude) const;
  // The polygon of the region nearest to the point.
  Nearest NearestInRegion(int region, const Vector3& point) const;

 private:
  struct Node {
    unsigned short flags = 0;
    int root = 0;  // the node that stands for its part of the tile (see Tile)
    float min[2] = {0, 0};  // the polygon's bounds in the plane (x, z)
    float max[2] = {0, 0};
  };
  struct Span {
    std::uint32_t first = 0, count = 0;
  };
  static constexpr int kSquares = 4;
  struct Square {
    float min[2], max[2];  // as its node's
    int node;
    unsigned short flags;
  };
  // A tile column of the mesh's grid, from the grid's lowest.
  struct Cell {
    int x = 0, y = 0;
  };
  // By the mesh's tile index.
  struct Tile {
    dtPolyRef base = 0;  // its first polygon as last read, 0 for none
    int first = 0, count = 0, capacity = 0;  // its nodes
    std::uint32_t linkFirst = 0, linkCapacity = 0;
    Cell cell;
    // The parts of the tile that its own links join, each by its lowest node, and
    // the parts of other tiles they link to: (the root of its own, the other's).
    std::vector<int> roots;
    std::vector<std::pair<int, int>> borders;
    // Its polygons by square of a kSquares x kSquares grid over its column, for
    // the polygon under a point: where each square's list starts (and one more),
    // and the lists, each in the nodes' order, with what is asked of each
    // polygon before its corners are read.
    std::array<std::uint32_t, kSquares * kSquares + 1> squareStart{};
    std::vector<Square> squares;
  };
  struct Region {
    Cell min, max;  // the columns it touches
  };

  // False when the tiles' grid differs from the one read.
  bool SameGrid(const dtNavMesh& mesh);
  void ReadTile(const dtNavMesh& mesh, int index);
  void ListCells(const dtNavMesh& mesh);
  void LinkTile(const dtNavMesh& mesh, int index);
  // Marks the tiles in the columns within `reach` of a changed tile.
  void MarkAround(int reach, std::vector<char>& marks) const;
  // Gives the tile's links the spans of the nodes they enter, their steps onward
  // and the links back among them.
  void PointOnward(int index);
  // Puts the roots of both sides in the tile's borders.
  void JoinBorders(int index);
  void LabelRegions();
  Cell CellAt(float x, float z) const;
  // The square of the column's grid (see Tile) a point falls in, from the
  // column's lowest corner; points beyond the column count in its edge squares.
  void SquareAt(Cell cell, float x, float z, int& across, int& down) const;
  void ListSquares(Tile& tile) const;
  // Calls `visit` with each node of the column, in order, until it returns true.
  template <class Visit>
  void ForNodesIn(Cell cell, Visit&& visit) const;
  // The node with its point nearest to `point`, and how far that lies.
  Nearest NearestOf(int node, const Vector3& point) const;
  // What NearestAmong finds for a point on the edge of a polygon that `accept`
  // takes, found sooner; none (-1) where it cannot tell so soon.
  template <class Accept>
  Nearest OnEdge(const Vector3& point, Accept&& accept) const;
  // The nearest node that `accept` takes among the columns from `min` to `max`,
  // searched in rings outward from the point's column.
  template <class Accept>
  Nearest NearestAmong(const Vector3& point, Cell min, Cell max, Accept&& accept) const;
  // A polygon under the point in its column whose flags include one of
  // `include` and none of `exclude`, or -1.
  int Under(const Vector3& point, unsigned short include, unsigned short exclude) const;
  // The point of the node's polygon nearest to the point.
  Vector3 ClosestPoint(int node, const Vector3& point) const;
  // A polygon's corners, copied from its tile when read, so that the questions
  // about points read one place instead of the tile, its polygon and its vertices.
  struct Corners {
    float verts[DT_VERTS_PER_POLYGON * 3];
    int count = 0;
  };

  const dtNavMesh* mesh_ = nullptr;
  std::vector<Tile> tiles_;
  std::vector<Node> nodes_;
  std::vector<dtPolyRef> refs_;  // by node, apart so that a path's fit in few lines; 0: no polygon
  std::vector<Span> spans_;  // by node: its links
  std::vector<Corners> corners_;  // by node
  std::vector<Link> links_;
  std::vector<Portal> portals_;  // by link: the edge it crosses
  std::vector<float> steps_;  // by link: its row (see kSteps), set with its onward span
  std::vector<std::uint8_t> backs_;  // by link (see backs()), set with its onward span
  std::vector<int> cellStart_;  // by column: where its tiles start in cellTiles_, and one more
  std::vector<int> cellTiles_;
  Cell cellMin_;  // in the mesh's tile coordinates
  int cellsAcross_ = 0, cellsDown_ = 0;
  float tileWidth_ = 1, tileHeight_ = 1;
  float origin_[2] = {0, 0};
  std::vector<Region> regions_;
  std::vector<int> rootRegion_;  // by root node
  // Room the readings reuse.
  std::vector<int> changed_;
  std::vector<char> relink_;
  std::vector<char> onward_;
  std::vector<int> parent_;
};

}  // namespace engine
