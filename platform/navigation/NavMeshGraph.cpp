/*
 * Turns a Detour mesh into flat arrays of nodes, links and portals, and answers path and
 * nearest-polygon questions from them. Build compares each tile's base reference with the one last
 * read, rereads the tiles that differ, relinks those and the tiles round them, refreshes what
 * links know of their onward links, then numbers the connected regions. The order matters, since
 * each stage reads what the one before wrote. Point questions go from a grid column to its tiles,
 * then to polygon bounds, and to the corners last. Queries read the arrays Build writes, so they
 * must not run during a Build.
 */
#include "navigation/NavMeshGraph.h"

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace engine {
namespace {

// Where an agent crosses from one polygon into a neighbour: the part of the
// shared edge that the link covers (tile borders link part edges).
void EdgePortal(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link, float* left, float* right) {
  // Edge i runs from vertex i to vertex i + 1, and the last edge closes on vertex 0: in a polygon
  // of 4, edge 3 goes from vertex 3 to vertex 0.
  const float* v0 = &tile.verts[poly.verts[link.edge] * 3];
  const float* v1 = &tile.verts[poly.verts[link.edge + 1 < poly.vertCount ? link.edge + 1 : 0] * 3];
  dtVcopy(left, v0);
  dtVcopy(right, v1);
  // A side of 0xff marks a link within the tile, which covers its whole edge. On a tile border
  // bmin and bmax are fractions of the edge in 255ths: 51 and 204 give a portal from 0.2 to 0.8 of
  // the way from v0 to v1.
  if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
    const float s = 1.0f / 255.0f;
    dtVlerp(left, v0, v1, link.bmin * s);
    dtVlerp(right, v0, v1, link.bmax * s);
  }
}

// Each step hangs the node on its grandparent and goes on from there, so a walk shortens the chain
// for later calls. The caller must have set the parents of the whole chain: a root is its own
// parent.
int Find(std::vector<int>& parent, int node) {
  while (parent[node] != node) node = parent[node] = parent[parent[node]];
  return node;
}

// The lower root stays, so that the trees stay shallow and a part's root is its lowest node.
void Join(std::vector<int>& parent, int a, int b) {
  a = Find(parent, a);
  b = Find(parent, b);
  if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

}  // namespace

void NavMeshGraph::Build(const dtNavMesh& mesh) {
  // Kept out of the condition below because the call also stores the new grid. Inside the chain of
  // ors it could be skipped, and the cells worked out later would rest on the old grid.
  const bool sameGrid = SameGrid(mesh);
  std::size_t used = 0;
  for (const Tile& tile : tiles_) used += static_cast<std::size_t>(tile.count);
  // Rebuilt tiles that outgrow their room leave dead nodes behind. With 500 nodes in use, the
  // whole is read again once the array holds more than 2024; the constant keeps small meshes from
  // starting over at every growth.
  if (mesh_ != &mesh || !sameGrid || tiles_.size() != static_cast<std::size_t>(mesh.getMaxTiles()) ||
      nodes_.size() > 2 * used + 1024) {
    mesh_ = &mesh;
    // Fresh tiles have base 0 and no capacity, so each tile the mesh holds counts as changed below
    // and is given new room.
    tiles_.assign(static_cast<std::size_t>(mesh.getMaxTiles()), {});
    nodes_.clear();
    refs_.clear();
    spans_.clear();
    links_.clear();
    portals_.clear();
    steps_.clear();
    backs_.clear();
  }
  // A tile rebuilt anew has a new salt, hence a new first polygon reference.
  changed_.clear();
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    const dtPolyRef base = tile->header ? mesh.getPolyRefBase(tile) : 0;
    // A tile that was removed has base 0 now and a non-zero one stored, so it is listed as changed
    // too.
    if (base != tiles_[static_cast<std::size_t>(i)].base) changed_.push_back(i);
  }
  if (changed_.empty()) return;
  // All changed tiles are read before any is linked, because LinkTile turns a neighbour's
  // reference into a node through that tile's `first` and copies the node's flags.
  for (int i : changed_) ReadTile(mesh, i);
  ListCells(mesh);
  // Links name the polygons of the tiles round theirs, and give the spans of those.
  MarkAround(1, relink_);
  // Relinking tiles one column away can move or resize their spans, and links from two columns
  // away hold copies of those spans. Those outer tiles keep their own links but need the copies
  // and the steps worked out again.
  MarkAround(2, onward_);
  parent_.resize(nodes_.size());
  for (std::size_t i = 0; i < tiles_.size(); ++i)
    if (relink_[i]) LinkTile(mesh, static_cast<int>(i));
  for (std::size_t i = 0; i < tiles_.size(); ++i)
    if (onward_[i]) PointOnward(static_cast<int>(i));
  // Once every part has its root: a tile whose neighbours' parts changed is among those linked again.
  for (std::size_t i = 0; i < tiles_.size(); ++i)
    if (relink_[i]) JoinBorders(static_cast<int>(i));
  LabelRegions();
}

void NavMeshGraph::MarkAround(int reach, std::vector<char>& marks) const {
  marks.assign(tiles_.size(), 0);
  constexpr int kMaxLayers = 32;
  const dtMeshTile* layers[kMaxLayers];
  for (int i : changed_) {
    // ReadTile returns before setting the cell of an emptied tile, so this is still the column it
    // stood in, and the neighbours that linked to it are found.
    const Cell at = tiles_[static_cast<std::size_t>(i)].cell;
    for (int y = std::max(at.y - reach, 0); y <= std::min(at.y + reach, cellsDown_ - 1); ++y)
      for (int x = std::max(at.x - reach, 0); x <= std::min(at.x + reach, cellsAcross_ - 1); ++x) {
        // Cells count from the lowest column in use, while the mesh wants its own tile
        // coordinates, hence cellMin_ is added back.
        const int count = mesh_->getTilesAt(cellMin_.x + x, cellMin_.y + y, layers, kMaxLayers);
        for (int l = 0; l < count; ++l)
          marks[mesh_->decodePolyIdTile(mesh_->getPolyRefBase(layers[l]))] = 1;
      }
  }
}

// Needs the spans and middles of the tiles entered to be final, so Build calls it after the last
// LinkTile.
void NavMeshGraph::PointOnward(int index) {
  const Tile& t = tiles_[static_cast<std::size_t>(index)];
  for (int n = t.first; n < t.first + t.count; ++n) {
    const Span span = spans_[static_cast<std::size_t>(n)];
    for (std::uint32_t k = span.first; k < span.first + span.count; ++k) {
      Link& link = links_[k];
      const Span onward = spans_[static_cast<std::size_t>(link.node())];
      link.onwardFirst = onward.first;
      link.onwardCount = static_cast<std::uint16_t>(onward.count);
      float* steps = &steps_[std::size_t{k} * kSteps];
      // Just the steps that exist are written: a node with 2 links onward fills 2 of the row's 4
      // places, and the rest keep old values. A reader must stop at onwardCount.
      for (std::uint32_t m = 0; m < std::min<std::uint32_t>(onward.count, kSteps); ++m)
        steps[m] = Distance(link.middle, links_[onward.first + m].middle);
      // If the onward links lead to nodes 7, n and 9, bit 1 is set and the mask is 2. Links past
      // the eighth have no bit, so a search has to compare their nodes itself.
      std::uint8_t back = 0;
      for (std::uint32_t m = 0; m < std::min<std::uint32_t>(onward.count, kBackBits); ++m)
        back |= static_cast<std::uint8_t>((links_[onward.first + m].node() == n ? 1u : 0u) << m);
      backs_[k] = back;
    }
  }
}

bool NavMeshGraph::SameGrid(const dtNavMesh& mesh) {
  const dtNavMeshParams& params = *mesh.getParams();
  // With no tiles these values give zero columns across and down, which the queries take as an
  // empty mesh.
  Cell min{0, 0}, max{-1, -1};
  bool any = false;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile->header) continue;
    const Cell at{tile->header->x, tile->header->y};
    min = any ? Cell{std::min(min.x, at.x), std::min(min.y, at.y)} : at;
    max = any ? Cell{std::max(max.x, at.x), std::max(max.y, at.y)} : at;
    any = true;
  }
  // Exact comparison of floats is right here, as the stored values are plain copies of the mesh's
  // parameters. A shift of the lowest column matters as much as a change of size, since the cells
  // stored in tiles count from it.
  const bool same = tileWidth_ == params.tileWidth && tileHeight_ == params.tileHeight &&
                    origin_[0] == params.orig[0] && origin_[1] == params.orig[2] && cellMin_.x == min.x &&
                    cellMin_.y == min.y && cellsAcross_ == max.x - min.x + 1 && cellsDown_ == max.y - min.y + 1;
  tileWidth_ = params.tileWidth;
  tileHeight_ = params.tileHeight;
  origin_[0] = params.orig[0];
  origin_[1] = params.orig[2];
  cellMin_ = min;
  cellsAcross_ = max.x - min.x + 1;
  cellsDown_ = max.y - min.y + 1;
  return same;
}

void NavMeshGraph::ReadTile(const dtNavMesh& mesh, int index) {
  Tile& t = tiles_[static_cast<std::size_t>(index)];
  // The old nodes are wiped before the count changes. If the tile shrinks or moves, the numbers it
  // leaves have reference 0 and no links, so they stand for no polygon.
  for (int n = t.first; n < t.first + t.count; ++n) {
    refs_[static_cast<std::size_t>(n)] = 0;
    spans_[static_cast<std::size_t>(n)] = {};
  }
  const dtMeshTile& tile = *mesh.getTile(index);
  t.base = tile.header ? mesh.getPolyRefBase(&tile) : 0;
  t.count = 0;
  t.roots.clear();
  t.borders.clear();
  t.squares.clear();
  if (!tile.header) return;
  t.count = tile.header->polyCount;
  t.cell = {tile.header->x - cellMin_.x, tile.header->y - cellMin_.y};
  // A tile with room for 40 polygons keeps its node numbers when rebuilt with 30, but with 41 it
  // moves to the end. The arrays by node must grow together, since one number indexes them all.
  if (t.count > t.capacity) {
    t.first = size();
    t.capacity = t.count;
    nodes_.resize(nodes_.size() + static_cast<std::size_t>(t.count));
    refs_.resize(nodes_.size());
    spans_.resize(nodes_.size());
    corners_.resize(nodes_.size());
  }
  // The tile's maximum link count bounds what LinkTile can write, as it writes at most one entry
  // for each Detour link. The arrays by link share one index, with kSteps floats to a link in
  // steps_.
  const auto links = static_cast<std::uint32_t>(tile.header->maxLinkCount);
  if (links > t.linkCapacity) {
    t.linkFirst = static_cast<std::uint32_t>(links_.size());
    t.linkCapacity = links;
    links_.resize(links_.size() + links);
    portals_.resize(links_.size());
    steps_.resize(links_.size() * kSteps);
    backs_.resize(links_.size());
  }
  for (int p = 0; p < t.count; ++p) {
    const dtPoly& poly = tile.polys[p];
    Node& node = nodes_[static_cast<std::size_t>(t.first + p)];
    // The base is the reference of polygon 0, whose polygon bits are zero, so setting the index in
    // them gives the full reference, salt included.
    refs_[static_cast<std::size_t>(t.first + p)] = t.base | static_cast<dtPolyRef>(p);
    node.flags = poly.flags;
    Corners& corners = corners_[static_cast<std::size_t>(t.first + p)];
    corners.count = poly.vertCount;
    for (int v = 0; v < poly.vertCount; ++v) dtVcopy(&corners.verts[v * 3], &tile.verts[poly.verts[v] * 3]);
    node.min[0] = node.max[0] = corners.verts[0];
    node.min[1] = node.max[1] = corners.verts[2];
    for (int v = 1; v < poly.vertCount; ++v) {
      const float* at = &corners.verts[v * 3];
      node.min[0] = std::min(node.min[0], at[0]);
      node.max[0] = std::max(node.max[0], at[0]);
      node.min[1] = std::min(node.min[1], at[2]);
      node.max[1] = std::max(node.max[1], at[2]);
    }
  }
  // Comes last because it sorts the nodes by the bounds and flags just set, within the cell set
  // above.
  ListSquares(t);
}

// A counting sort in two passes: the first counts the entries of each square, the second places
// them. Both go through the nodes in the same order, so each square's list keeps node order.
void NavMeshGraph::ListSquares(Tile& tile) const {
  constexpr int kCount = kSquares * kSquares;
  const auto forSquaresOf = [&](int n, auto&& visit) {
    const Node& node = nodes_[static_cast<std::size_t>(n)];
    int minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    // A polygon is listed in every square its bounds overlap, so one square is enough to look up a
    // point. Bounds over squares 1 to 2 across and 0 down put it in lists 1 and 2.
    SquareAt(tile.cell, node.min[0], node.min[1], minX, minZ);
    SquareAt(tile.cell, node.max[0], node.max[1], maxX, maxZ);
    for (int z = minZ; z <= maxZ; ++z)
      for (int x = minX; x <= maxX; ++x) visit(static_cast<std::size_t>(z * kSquares + x));
  };
  std::array<std::uint32_t, kCount> sizes{};
  for (int n = tile.first; n < tile.first + tile.count; ++n) forSquaresOf(n, [&](std::size_t k) { ++sizes[k]; });
  std::uint32_t at = 0;
  for (std::size_t k = 0; k < kCount; ++k) {
    // Running totals: sizes 2, 0, 3 give starts 0, 2, 2 and then 5, so an empty square has equal
    // start and end.
    tile.squareStart[k] = at;
    at += sizes[k];
  }
  tile.squareStart[kCount] = at;
  tile.squares.resize(at);
  std::array<std::uint32_t, kCount> written{};
  for (int n = tile.first; n < tile.first + tile.count; ++n)
    forSquaresOf(n, [&](std::size_t k) {
      const Node& node = nodes_[static_cast<std::size_t>(n)];
      tile.squares[tile.squareStart[k] + written[k]++] = {
          {node.min[0], node.min[1]}, {node.max[0], node.max[1]}, n, node.flags};
    });
}

void NavMeshGraph::SquareAt(Cell cell, float x, float z, int& across, int& down) const {
  // On a side of 32, an offset of 20 gives 2.5 and so square 2. Clamping happens before the cast,
  // because converting a float beyond the range of int is undefined.
  const auto along = [](float offset, float side) {
    const float square = std::floor(offset / side * static_cast<float>(kSquares));
    return static_cast<int>(std::clamp(square, 0.0f, static_cast<float>(kSquares - 1)));
  };
  across = along(x - (origin_[0] + static_cast<float>(cellMin_.x + cell.x) * tileWidth_), tileWidth_);
  down = along(z - (origin_[1] + static_cast<float>(cellMin_.y + cell.y) * tileHeight_), tileHeight_);
}

void NavMeshGraph::ListCells(const dtNavMesh& mesh) {
  cellStart_.clear();
  cellTiles_.clear();
  constexpr int kMaxLayers = 32;
  const dtMeshTile* layers[kMaxLayers];
  for (int y = 0; y < cellsDown_; ++y)
    for (int x = 0; x < cellsAcross_; ++x) {
      cellStart_.push_back(static_cast<int>(cellTiles_.size()));
      const int count = mesh.getTilesAt(cellMin_.x + x, cellMin_.y + y, layers, kMaxLayers);
      for (int l = 0; l < count; ++l)
        cellTiles_.push_back(static_cast<int>(mesh.decodePolyIdTile(mesh.getPolyRefBase(layers[l]))));
    }
  // The extra entry ends the last column's list, so that column k always spans cellStart_[k] to
  // cellStart_[k + 1].
  cellStart_.push_back(static_cast<int>(cellTiles_.size()));
}

int NavMeshGraph::NodeOf(dtPolyRef ref) const {
  if (!mesh_ || ref == 0) return -1;
  const unsigned int tile = mesh_->decodePolyIdTile(ref);
  if (tile >= tiles_.size()) return -1;
  const Tile& t = tiles_[tile];
  const unsigned int poly = mesh_->decodePolyIdPoly(ref);
  if (t.base == 0 || poly >= static_cast<unsigned int>(t.count)) return -1;
  const int node = t.first + static_cast<int>(poly);
  // The indices may be in range while the polygon was replaced since the reference was taken. The
  // salt then differs, and comparing the full reference turns the stale one away.
  return refs_[static_cast<std::size_t>(node)] == ref ? node : -1;
}

void NavMeshGraph::LinkTile(const dtNavMesh& mesh, int index) {
  Tile& t = tiles_[static_cast<std::size_t>(index)];
  const dtMeshTile& tile = *mesh.getTile(index);
  std::uint32_t written = t.linkFirst;
  t.roots.clear();
  t.borders.clear();
  // The parents may still join parts across tiles from an earlier LabelRegions. Starting each node
  // as its own root keeps the parts found here within this tile.
  for (int n = t.first; n < t.first + t.count; ++n) parent_[static_cast<std::size_t>(n)] = n;
  for (int p = 0; p < t.count; ++p) {
    const int n = t.first + p;
    const dtPoly* poly = &tile.polys[p];
    const std::uint32_t first = written;
    for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
      // Detour's links name polygons of the mesh as it is: no need to check their salt.
      const dtPolyRef ref = tile.links[k].ref;
      const unsigned int neighbourTile = mesh.decodePolyIdTile(ref);
      if (ref == 0 || neighbourTile >= tiles_.size() || tiles_[neighbourTile].base == 0) continue;
      const int neighbour = tiles_[neighbourTile].first + static_cast<int>(mesh.decodePolyIdPoly(ref));
      // The first link to a neighbour names the edge crossed, as Detour's search has it.
      unsigned int firstLink = poly->firstLink;
      while (tile.links[firstLink].ref != ref) firstLink = tile.links[firstLink].next;
      // Detour numbers border sides 0 to 7, so halving gives 0 to 3 and fits the four entries of a
      // node: side 4 on node 10 makes entry 42.
      const int side = tile.links[k].side == 0xff ? 0 : tile.links[k].side >> 1;
      Portal& portal = portals_[written];
      Link& link = links_[written++];
      EdgePortal(tile, *poly, tile.links[firstLink], portal.left, portal.right);
      for (int i = 0; i < 3; ++i) link.middle[i] = (portal.left[i] + portal.right[i]) * 0.5f;
      link.entry = neighbour * kEntriesPerNode + side;
      link.flags = nodes_[static_cast<std::size_t>(neighbour)].flags;
      // Border pairs are kept as plain nodes for now, since the neighbour's tile may not have its
      // roots yet; JoinBorders replaces them later.
      if (static_cast<int>(neighbourTile) == index) Join(parent_, n, neighbour);
      else t.borders.emplace_back(n, neighbour);
    }
    spans_[static_cast<std::size_t>(n)] = {first, written - first};
  }
  for (int n = t.first; n < t.first + t.count; ++n) {
    const int root = Find(parent_, n);
    nodes_[static_cast<std::size_t>(n)].root = root;
    // The root is the lowest node of its part and is met once, so each part is listed once and in
    // rising order.
    if (root == n) t.roots.push_back(n);
  }
}

void NavMeshGraph::JoinBorders(int index) {
  Tile& t = tiles_[static_cast<std::size_t>(index)];
  for (auto& [from, to] : t.borders) {
    from = nodes_[static_cast<std::size_t>(from)].root;
    to = nodes_[static_cast<std::size_t>(to)].root;
  }
  // Many border links often join the same two parts: (5, 40) and (6, 41) both become (5, 40) when
  // 5 and 40 are the roots. Sorting puts equal pairs side by side, which is what unique needs to
  // drop them.
  std::sort(t.borders.begin(), t.borders.end());
  t.borders.erase(std::unique(t.borders.begin(), t.borders.end()), t.borders.end());
}

// Goes over all tiles even after a small change, as one rebuilt tile can split or merge regions
// that reach far beyond it. Only part roots are joined, not every node. Numbers are given anew, so
// a region number does not outlast a Build that changed something.
void NavMeshGraph::LabelRegions() {
  // Links taken both ways, so that two regions share no link in either direction.
  rootRegion_.resize(nodes_.size());
  for (const Tile& tile : tiles_)
    for (int root : tile.roots) parent_[static_cast<std::size_t>(root)] = root;
  for (const Tile& tile : tiles_)
    for (const auto& [root, other] : tile.borders) Join(parent_, root, other);
  for (const Tile& tile : tiles_)
    for (int root : tile.roots) rootRegion_[static_cast<std::size_t>(root)] = -1;
  regions_.clear();
  for (int y = 0; y < cellsDown_; ++y)
    for (int x = 0; x < cellsAcross_; ++x) {
      const int cell = y * cellsAcross_ + x;
      for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k)
        for (int root : tiles_[static_cast<std::size_t>(cellTiles_[k])].roots) {
          // The slot of the joined tree's root holds the region number for all its parts. The
          // first part met creates the region, and later ones find the number there and widen its
          // columns.
          int& region = rootRegion_[static_cast<std::size_t>(Find(parent_, root))];
          if (region < 0) {
            region = static_cast<int>(regions_.size());
            regions_.push_back({{x, y}, {x, y}});
          }
          Region& r = regions_[static_cast<std::size_t>(region)];
          r.min = {std::min(r.min.x, x), std::min(r.min.y, y)};
          r.max = {std::max(r.max.x, x), std::max(r.max.y, y)};
          // Written for each part's own root as well, so RegionOf needs two lookups and no walk up
          // the tree.
          rootRegion_[static_cast<std::size_t>(root)] = region;
        }
    }
}

NavMeshGraph::Cell NavMeshGraph::CellAt(float x, float z) const {
  // A point off the grid counts in the nearest edge column. The grid must have at least one
  // column, or the clamp's bounds would be crossed; callers check this first.
  const auto along = [](float offset, float side, int first, int count) {
    const float cell = std::floor(offset / side) - static_cast<float>(first);
    return static_cast<int>(std::clamp(cell, 0.0f, static_cast<float>(count - 1)));
  };
  return {along(x - origin_[0], tileWidth_, cellMin_.x, cellsAcross_),
          along(z - origin_[1], tileHeight_, cellMin_.y, cellsDown_)};
}

NavMeshGraph::Nearest NavMeshGraph::NearestPassing(const Vector3& point, float reach, unsigned short include,
                                                   unsigned short exclude) const {
  // Written as a negation so that a reach that is not a number is refused along with a negative
  // one.
  if (cellsAcross_ == 0 || !point.IsFinite() || !(reach >= 0)) return {};
  const auto passes = [&](const Node& node) { return (node.flags & include) != 0 && (node.flags & exclude) == 0; };
  // Most points asked about lie on the mesh, and most others on its edge.
  if (const int under = Under(point, include, exclude); under >= 0) return {under, {point.x, 0, point.z}, 0, true};
  if (const Nearest on = OnEdge(point, passes); on.node >= 0) return on;
  Nearest nearest =
      NearestAmong(point, CellAt(point.x - reach, point.z - reach), CellAt(point.x + reach, point.z + reach), passes);
  // The columns searched can hold polygons beyond the reach, so the distance is checked again.
  // When nothing was found, the node is already -1 whichever branch is taken.
  return nearest.distance <= reach ? nearest : Nearest{};
}

NavMeshGraph::Nearest NavMeshGraph::NearestInRegion(int region, const Vector3& point) const {
  if (region < 0 || region >= static_cast<int>(regions_.size()) || !point.IsFinite()) return {};
  const Region& r = regions_[static_cast<std::size_t>(region)];
  return NearestAmong(point, r.min, r.max,
                      [&](const Node& node) { return rootRegion_[static_cast<std::size_t>(node.root)] == region; });
}

// Tests go from cheap to dear: the column's rectangle, the polygon's bounds, then its real nearest
// point. Each must beat the best so far strictly, so of polygons equally near the first visited
// wins.
template <class Accept>
NavMeshGraph::Nearest NavMeshGraph::NearestAmong(const Vector3& point, Cell min, Cell max, Accept&& accept) const {
  Nearest nearest;
  float best = FLT_MAX;
  // A column no nearer than the best found holds nothing nearer (its polygons lie
  // within it; the margin is for their rounding).
  const float margin = 0.01f * std::min(tileWidth_, tileHeight_);
  const auto visit = [&](int x, int y) {
    const float left = origin_[0] + static_cast<float>(cellMin_.x + x) * tileWidth_;
    const float top = origin_[1] + static_cast<float>(cellMin_.y + y) * tileHeight_;
    const float dxColumn = std::max({left - point.x, 0.0f, point.x - (left + tileWidth_)});
    const float dzColumn = std::max({top - point.z, 0.0f, point.z - (top + tileHeight_)});
    if (std::sqrt(dxColumn * dxColumn + dzColumn * dzColumn) - margin >= best) return;
    ForNodesIn({x, y}, [&](int n) {
      const Node& node = nodes_[static_cast<std::size_t>(n)];
      if (!accept(node)) return false;
      const float dx = std::max({node.min[0] - point.x, 0.0f, point.x - node.max[0]});
      const float dz = std::max({node.min[1] - point.z, 0.0f, point.z - node.max[1]});
      // While nothing is found, best * best overflows to infinity and no finite distance is
      // rejected.
      if (dx * dx + dz * dz >= best * best) return false;
      const Nearest candidate = NearestOf(n, point);
      if (candidate.distance >= best) return false;
      best = candidate.distance;
      nearest = candidate;
      return false;
    });
  };
  // Rings of columns outward from the point's, until a ring lies farther than
  // the nearest polygon found.
  const Cell at = CellAt(point.x, point.z);
  // The point's column may lie outside the range searched, as with a region elsewhere. With the
  // point in column 2 of the same row and a range of 5 to 7, the rings run from 3 to 5.
  const int first = std::max({0, min.x - at.x, at.x - max.x, min.y - at.y, at.y - max.y});
  const int last = std::max({at.x - min.x, max.x - at.x, at.y - min.y, max.y - at.y});
  const float side = std::min(tileWidth_, tileHeight_);
  // The point may stand at the very edge of its column, so ring k is sure to be only k - 1 sides
  // away. With sides of 32 and a best of 40, ring 2 is still searched and ring 3 is not.
  for (int k = first; k <= last && !(k > 0 && static_cast<float>(k - 1) * side >= best); ++k)
    for (int y = std::max(at.y - k, min.y); y <= std::min(at.y + k, max.y); ++y) {
      // The top and bottom rows of a ring are visited whole, the rows between just at their two
      // ends. Ring 0 is a single row, so its column is visited once.
      if (y == at.y - k || y == at.y + k) {
        for (int x = std::max(at.x - k, min.x); x <= std::min(at.x + k, max.x); ++x) visit(x, y);
        continue;
      }
      if (at.x - k >= min.x) visit(at.x - k, y);
      if (at.x + k <= max.x) visit(at.x + k, y);
    }
  return nearest;
}

template <class Visit>
void NavMeshGraph::ForNodesIn(Cell cell, Visit&& visit) const {
  const int at = cell.y * cellsAcross_ + cell.x;
  for (int k = cellStart_[at]; k < cellStart_[at + 1]; ++k) {
    const Tile& tile = tiles_[static_cast<std::size_t>(cellTiles_[k])];
    // A true answer ends the walk over the whole column, not just over this tile.
    for (int n = tile.first; n < tile.first + tile.count; ++n)
      if (visit(n)) return;
  }
}

NavMeshGraph::Nearest NavMeshGraph::NearestOf(int node, const Vector3& point) const {
  const Vector3 closest = ClosestPoint(node, point);
  const float dx = closest.x - point.x, dz = closest.z - point.z;
  return {node, closest, std::sqrt(dx * dx + dz * dz)};
}

// The search of NearestAmong starts in the point's column, with its nodes in
// this order, and stops after it once a polygon at no distance is found: that
// polygon is its answer, unless the point lies out of that polygon's bounds (by
// rounding), where the search would not have let it in. A polygon's nearest
// point lies within its bounds but for rounding, so those whose bounds lie
// farther off are at some distance, and are passed over without a look.
template <class Accept>
NavMeshGraph::Nearest NavMeshGraph::OnEdge(const Vector3& point, Accept&& accept) const {
  // Rounding grows with the size of the coordinates, so the margin does too: about 0.03 at (100,
  // 200).
  const float margin = 1e-4f * (1 + std::abs(point.x) + std::abs(point.z));
  Nearest on;
  ForNodesIn(CellAt(point.x, point.z), [&](int n) {
    const Node& node = nodes_[static_cast<std::size_t>(n)];
    if (!accept(node) || point.x < node.min[0] - margin || point.x > node.max[0] + margin ||
        point.z < node.min[1] - margin || point.z > node.max[1] + margin)
      return false;
    const Nearest candidate = NearestOf(n, point);
    if (candidate.distance != 0) return false;
    if (point.x >= node.min[0] && point.x <= node.max[0] && point.z >= node.min[1] && point.z <= node.max[1])
      on = candidate;
    // Stops at the first polygon at no distance even when it was not taken. The result then stays
    // at -1, and the caller falls back on the full search.
    return true;
  });
  return on;
}

int NavMeshGraph::Under(const Vector3& point, unsigned short include, unsigned short exclude) const {
  const float where[3] = {point.x, 0, point.z};
  const Cell cell = CellAt(point.x, point.z);
  int across = 0, down = 0;
  SquareAt(cell, point.x, point.z, across, down);
  const auto square = static_cast<std::size_t>(down * kSquares + across);
  const int at = cell.y * cellsAcross_ + cell.x;
  for (int k = cellStart_[at]; k < cellStart_[at + 1]; ++k) {
    const Tile& tile = tiles_[static_cast<std::size_t>(cellTiles_[k])];
    // ReadTile clears the lists but leaves squareStart as it was, so the starts mean nothing while
    // the list is empty.
    if (tile.squares.empty()) continue;
    for (std::uint32_t i = tile.squareStart[square]; i < tile.squareStart[square + 1]; ++i) {
      const Square& candidate = tile.squares[i];
      // Bounds and flags are copied into the square's entry, so corners are fetched just for
      // polygons likely to hold the point.
      if (point.x < candidate.min[0] || point.x > candidate.max[0] || point.z < candidate.min[1] ||
          point.z > candidate.max[1] || (candidate.flags & include) == 0 || (candidate.flags & exclude) != 0)
        continue;
      const Corners& corners = corners_[static_cast<std::size_t>(candidate.node)];
      if (dtPointInPolygon(where, corners.verts, corners.count)) return candidate.node;
    }
  }
  return -1;
}

int NavMeshGraph::PortalsAlong(std::span<const int> nodes, std::span<Portal> portals) const {
  // Room kept from call to call, one for each thread, so that threads asking at once do not share
  // it.
  static thread_local std::vector<std::uint32_t> crossed;
  crossed.clear();
  // Adding to i rather than subtracting from the size keeps an empty path from wrapping round.
  // Four nodes give up to 3 portals; if the third pair are not neighbours, 2 are written.
  for (std::size_t i = 0; i + 1 < nodes.size() && i < portals.size(); ++i) {
    if (nodes[i] < 0 || nodes[i + 1] < 0) break;
    const Span span = spans_[static_cast<std::size_t>(nodes[i])];
    std::uint32_t k = span.first;
    while (k < span.first + span.count && links_[k].node() != nodes[i + 1]) ++k;
    if (k == span.first + span.count) break;
    crossed.push_back(k);
  }
  PortalsOf(crossed, portals);
  return static_cast<int>(crossed.size());
}

// The caller must give at least as many portals as links, since the copy is not bounded by their
// number.
void NavMeshGraph::PortalsOf(std::span<const std::uint32_t> links, std::span<Portal> portals) const {
  // All are asked for before the first is read: they lie apart.
  for (std::uint32_t k : links) __builtin_prefetch(&portals_[k]);
  for (std::size_t i = 0; i < links.size(); ++i) portals[i] = portals_[links[i]];
}

void NavMeshGraph::ClosestOnBoundary(int node, const float* point, float* closest) const {
  const Corners& corners = corners_[static_cast<std::size_t>(node)];
  const float* verts = corners.verts;
  const int count = corners.count;
  float edges[DT_VERTS_PER_POLYGON], along[DT_VERTS_PER_POLYGON];
  // Fills each edge's squared distance and how far along it the nearest point lies, and tells
  // whether the point is inside. Squared distances are enough to choose the nearest edge.
  if (dtDistancePtPolyEdgesSqr(point, verts, count, edges, along)) {
    dtVcopy(closest, point);
    return;
  }
  const int edge = static_cast<int>(std::min_element(edges, edges + count) - edges);
  dtVlerp(closest, &verts[edge * 3], &verts[((edge + 1) % count) * 3], along[edge]);
}

// Works in the plane: the height that ClosestOnBoundary takes from an edge is dropped, so answers
// have height 0 inside and on the edge alike.
Vector3 NavMeshGraph::ClosestPoint(int node, const Vector3& point) const {
  const float at[3] = {point.x, 0, point.z};
  float closest[3];
  ClosestOnBoundary(node, at, closest);
  return {closest[0], 0, closest[2]};
}

}  // namespace engine
