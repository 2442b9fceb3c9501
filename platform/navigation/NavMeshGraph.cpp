#include "navigation/NavMeshGraph.h"

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Where an agent crosses from one polygon into a neighbour: the middle of the
// part of the shared edge that the link covers (tile borders link part edges).
void EdgeMiddle(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link, float* middle) {
  const float* v0 = &tile.verts[poly.verts[link.edge] * 3];
  const float* v1 = &tile.verts[poly.verts[link.edge + 1 < poly.vertCount ? link.edge + 1 : 0] * 3];
  float left[3], right[3];
  dtVcopy(left, v0);
  dtVcopy(right, v1);
  if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
    const float s = 1.0f / 255.0f;
    dtVlerp(left, v0, v1, link.bmin * s);
    dtVlerp(right, v0, v1, link.bmax * s);
  }
  for (int i = 0; i < 3; ++i) middle[i] = (left[i] + right[i]) * 0.5f;
}

int Find(std::vector<int>& parent, int node) {
  while (parent[node] != node) node = parent[node] = parent[parent[node]];
  return node;
}

}  // namespace

void NavMeshGraph::Build(const dtNavMesh& mesh) {
  // A tile rebuilt anew has a new salt, hence a new first polygon reference.
  std::vector<dtPolyRef> tiles(static_cast<std::size_t>(mesh.getMaxTiles()));
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile->header)
      tiles[static_cast<std::size_t>(i)] = mesh.getPolyRefBase(tile);
  if (mesh_ == &mesh && tiles == tiles_) return;
  tiles_ = std::move(tiles);
  mesh_ = &mesh;
  ReadTiles(mesh);
  LinkNodes(mesh);
  LabelRegions();
}

void NavMeshGraph::ReadTiles(const dtNavMesh& mesh) {
  const dtNavMeshParams& params = *mesh.getParams();
  tileWidth_ = params.tileWidth;
  tileHeight_ = params.tileHeight;
  origin_[0] = params.orig[0];
  origin_[1] = params.orig[2];
  Cell max{-1, -1};
  cellMin_ = {0, 0};
  bool any = false;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile->header) continue;
    const Cell at{tile->header->x, tile->header->y};
    cellMin_ = any ? Cell{std::min(cellMin_.x, at.x), std::min(cellMin_.y, at.y)} : at;
    max = any ? Cell{std::max(max.x, at.x), std::max(max.y, at.y)} : at;
    any = true;
  }
  cellsAcross_ = max.x - cellMin_.x + 1;
  cellsDown_ = max.y - cellMin_.y + 1;

  nodes_.clear();
  tileFirst_.assign(static_cast<std::size_t>(mesh.getMaxTiles()), -1);
  cellFirst_.clear();
  constexpr int kMaxLayers = 32;
  const dtMeshTile* layers[kMaxLayers];
  for (int y = 0; y < cellsDown_; ++y)
    for (int x = 0; x < cellsAcross_; ++x) {
      cellFirst_.push_back(size());
      const int count = mesh.getTilesAt(cellMin_.x + x, cellMin_.y + y, layers, kMaxLayers);
      for (int l = 0; l < count; ++l) {
        const dtMeshTile& tile = *layers[l];
        const dtPolyRef base = mesh.getPolyRefBase(&tile);
        tileFirst_[mesh.decodePolyIdTile(base)] = size();
        for (int p = 0; p < tile.header->polyCount; ++p) {
          const dtPoly& poly = tile.polys[p];
          Node node;
          node.ref = base | static_cast<dtPolyRef>(p);
          node.flags = poly.flags;
          const float* first = &tile.verts[poly.verts[0] * 3];
          node.min[0] = node.max[0] = first[0];
          node.min[1] = node.max[1] = first[2];
          for (int v = 1; v < poly.vertCount; ++v) {
            const float* at = &tile.verts[poly.verts[v] * 3];
            node.min[0] = std::min(node.min[0], at[0]);
            node.max[0] = std::max(node.max[0], at[0]);
            node.min[1] = std::min(node.min[1], at[2]);
            node.max[1] = std::max(node.max[1], at[2]);
          }
          nodes_.push_back(node);
        }
      }
    }
  cellFirst_.push_back(size());
}

int NavMeshGraph::NodeOf(dtPolyRef ref) const {
  const unsigned int tile = mesh_ ? mesh_->decodePolyIdTile(ref) : 0;
  if (!mesh_ || tile >= tileFirst_.size() || tileFirst_[tile] < 0) return -1;
  const long long node = static_cast<long long>(tileFirst_[tile]) + mesh_->decodePolyIdPoly(ref);
  return node < size() && ref != 0 && nodes_[static_cast<std::size_t>(node)].ref == ref ? static_cast<int>(node) : -1;
}

void NavMeshGraph::LinkNodes(const dtNavMesh& mesh) {
  // Room for every link of every tile, written in place and cut to size after.
  std::size_t room = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile->header)
      room += static_cast<std::size_t>(tile->header->maxLinkCount);
  links_.resize(room);
  std::size_t written = 0;
  linkStart_.resize(nodes_.size() + 1);
  laterEntries_.clear();
  // By node, its entries across the sides 1 to 3 of tile borders (side 0 enters as
  // a link inside a tile does).
  sideEntries_.assign(nodes_.size(), {-1, -1, -1});
  for (int n = 0; n < size(); ++n) {
    linkStart_[static_cast<std::size_t>(n)] = static_cast<std::uint32_t>(written);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(nodes_[n].ref, &tile, &poly);
    for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
      // Detour's links name polygons of the mesh as it is: no need to check their salt.
      const dtPolyRef ref = tile->links[k].ref;
      const unsigned int neighbourTile = mesh.decodePolyIdTile(ref);
      if (ref == 0 || neighbourTile >= tileFirst_.size() || tileFirst_[neighbourTile] < 0) continue;
      const int neighbour = tileFirst_[neighbourTile] + static_cast<int>(mesh.decodePolyIdPoly(ref));
      // The first link to a neighbour names the edge crossed, as Detour's search has it.
      unsigned int first = poly->firstLink;
      while (tile->links[first].ref != tile->links[k].ref) first = tile->links[first].next;
      Link link{neighbour, neighbour, {}, nodes_[neighbour].flags};
      EdgeMiddle(*tile, *poly, tile->links[first], link.middle);
      const int side = tile->links[k].side == 0xff ? 0 : tile->links[k].side >> 1;
      if (side > 0) {
        int& entry = sideEntries_[static_cast<std::size_t>(neighbour)][static_cast<std::size_t>(side - 1)];
        if (entry < 0) {
          entry = entries();
          laterEntries_.push_back(neighbour);
        }
        link.entry = entry;
      }
      links_[written++] = link;
    }
  }
  linkStart_.back() = static_cast<std::uint32_t>(written);
  links_.resize(written);
}

void NavMeshGraph::LabelRegions() {
  // Links taken both ways, so that two regions share no link in either direction.
  std::vector<int>& parent = regionParent_;
  parent.resize(nodes_.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (int n = 0; n < size(); ++n)
    for (const Link& link : LinksOf(n)) {
      // The lower root stays, so that the trees stay shallow.
      const int a = Find(parent, n), b = Find(parent, link.node);
      if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
  std::vector<int> regionOfRoot(parent.size(), -1);
  regions_.clear();
  for (int y = 0; y < cellsDown_; ++y)
    for (int x = 0; x < cellsAcross_; ++x)
      for (int n = cellFirst_[y * cellsAcross_ + x]; n < cellFirst_[y * cellsAcross_ + x + 1]; ++n) {
        int& region = regionOfRoot[Find(parent, n)];
        if (region < 0) {
          region = static_cast<int>(regions_.size());
          regions_.push_back({{x, y}, {x, y}});
        }
        Region& r = regions_[region];
        r.min = {std::min(r.min.x, x), std::min(r.min.y, y)};
        r.max = {std::max(r.max.x, x), std::max(r.max.y, y)};
        nodes_[n].region = region;
      }
}

NavMeshGraph::Cell NavMeshGraph::CellAt(float x, float z) const {
  const auto along = [](float offset, float side, int first, int count) {
    const float cell = std::floor(offset / side) - static_cast<float>(first);
    return static_cast<int>(std::clamp(cell, 0.0f, static_cast<float>(count - 1)));
  };
  return {along(x - origin_[0], tileWidth_, cellMin_.x, cellsAcross_),
          along(z - origin_[1], tileHeight_, cellMin_.y, cellsDown_)};
}

NavMeshGraph::Nearest NavMeshGraph::NearestPassing(const Vector3& point, float reach, unsigned short include,
                                                   unsigned short exclude) const {
  if (cellsAcross_ == 0 || !point.IsFinite() || !(reach >= 0)) return {};
  const auto passes = [&](const Node& node) { return (node.flags & include) != 0 && (node.flags & exclude) == 0; };
  // Most points asked about lie on the mesh.
  if (const int under = Under(point, passes); under >= 0) return {under, {point.x, 0, point.z}, 0};
  Nearest nearest =
      NearestAmong(point, CellAt(point.x - reach, point.z - reach), CellAt(point.x + reach, point.z + reach), passes);
  return nearest.distance <= reach ? nearest : Nearest{};
}

NavMeshGraph::Nearest NavMeshGraph::NearestInRegion(int region, const Vector3& point) const {
  if (region < 0 || region >= static_cast<int>(regions_.size()) || !point.IsFinite()) return {};
  const Region& r = regions_[static_cast<std::size_t>(region)];
  return NearestAmong(point, r.min, r.max, [&](const Node& node) { return node.region == region; });
}

template <class Accept>
NavMeshGraph::Nearest NavMeshGraph::NearestAmong(const Vector3& point, Cell min, Cell max, Accept&& accept) const {
  Nearest nearest;
  float best = FLT_MAX;
  const auto visit = [&](int x, int y) {
    const int cell = y * cellsAcross_ + x;
    for (int n = cellFirst_[cell]; n < cellFirst_[cell + 1]; ++n) {
      const Node& node = nodes_[n];
      if (!accept(node)) continue;
      const float dx = std::max({node.min[0] - point.x, 0.0f, point.x - node.max[0]});
      const float dz = std::max({node.min[1] - point.z, 0.0f, point.z - node.max[1]});
      if (dx * dx + dz * dz >= best * best) continue;
      const Vector3 closest = ClosestPoint(n, point);
      const float dxClosest = closest.x - point.x, dzClosest = closest.z - point.z;
      const float distance = std::sqrt(dxClosest * dxClosest + dzClosest * dzClosest);
      if (distance >= best) continue;
      best = distance;
      nearest = {n, closest, distance};
    }
  };
  // Rings of columns outward from the point's, until a ring lies farther than
  // the nearest polygon found.
  const Cell at = CellAt(point.x, point.z);
  const int first = std::max({0, min.x - at.x, at.x - max.x, min.y - at.y, at.y - max.y});
  const int last = std::max({at.x - min.x, max.x - at.x, at.y - min.y, max.y - at.y});
  const float side = std::min(tileWidth_, tileHeight_);
  for (int k = first; k <= last && !(k > 0 && static_cast<float>(k - 1) * side >= best); ++k)
    for (int y = std::max(at.y - k, min.y); y <= std::min(at.y + k, max.y); ++y) {
      if (y == at.y - k || y == at.y + k) {
        for (int x = std::max(at.x - k, min.x); x <= std::min(at.x + k, max.x); ++x) visit(x, y);
        continue;
      }
      if (at.x - k >= min.x) visit(at.x - k, y);
      if (at.x + k <= max.x) visit(at.x + k, y);
    }
  return nearest;
}

template <class Accept>
int NavMeshGraph::Under(const Vector3& point, Accept&& accept) const {
  const Cell at = CellAt(point.x, point.z);
  const int cell = at.y * cellsAcross_ + at.x;
  const float where[3] = {point.x, 0, point.z};
  for (int n = cellFirst_[cell]; n < cellFirst_[cell + 1]; ++n) {
    const Node& node = nodes_[n];
    if (point.x < node.min[0] || point.x > node.max[0] || point.z < node.min[1] || point.z > node.max[1] ||
        !accept(node))
      continue;
    float verts[DT_VERTS_PER_POLYGON * 3];
    if (dtPointInPolygon(where, verts, CornersOf(n, verts))) return n;
  }
  return -1;
}

int NavMeshGraph::CornersOf(int node, float* verts) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  mesh_->getTileAndPolyByRefUnsafe(nodes_[node].ref, &tile, &poly);
  for (int v = 0; v < poly->vertCount; ++v) dtVcopy(&verts[v * 3], &tile->verts[poly->verts[v] * 3]);
  return poly->vertCount;
}

Vector3 NavMeshGraph::ClosestPoint(int node, const Vector3& point) const {
  float verts[DT_VERTS_PER_POLYGON * 3];
  const int count = CornersOf(node, verts);
  const float at[3] = {point.x, 0, point.z};
  float edges[DT_VERTS_PER_POLYGON], along[DT_VERTS_PER_POLYGON];
  if (dtDistancePtPolyEdgesSqr(at, verts, count, edges, along)) return {point.x, 0, point.z};
  const int edge = static_cast<int>(std::min_element(edges, edges + count) - edges);
  float closest[3];
  dtVlerp(closest, &verts[edge * 3], &verts[((edge + 1) % count) * 3], along[edge]);
  return {closest[0], 0, closest[2]};
}

}  // namespace engine
