#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "navigation/NavMeshGraph.h"

class dtQueryFilter;

namespace engine {

// A* over the mesh's graph, by Detour's rules: a polygon is entered at the middle
// of the edge crossed, and entered across each side of a tile border it is a node
// of its own; a step costs the length walked (the filters here give every area
// the same cost), and the estimate is a shade under the straight distance left.
// It runs at once, or a budget of iterations at a time (one node taken from the
// open list each).
//
// A target in another region than the start's can never be reached; the search
// then heads for the point of the start's region nearest to the target, which
// costs no more than a path within the region. Where the areas walked cut a
// region, the search explores what it can, up to kMaxNodes nodes, and the path
// ends at the node whose entry came nearest to the target.
//
// A search reads the graph as it was when it began: once the graph is read
// again (carving), begin anew.
class PathSearch {
 public:
  static constexpr int kMaxNodes = 16384;

  // Starts a search between points on their polygons; false when either polygon
  // is not on the mesh.
  bool Begin(const NavMeshGraph& graph, dtPolyRef start, const Vector3& from, dtPolyRef end, const Vector3& to,
             const dtQueryFilter& filter);
  // Runs up to `iterations` iterations and returns how many ran.
  int Run(int iterations);
  bool done() const { return done_; }
  // The polygons from the start to the end, or to the one the search came
  // nearest to; a path too long keeps its first polygons. Returns how many were written.
  int Path(std::span<dtPolyRef> polygons) const;
  // The same path as the graph's nodes, with the links crossed from each to the
  // next (one fewer), so that its portals need no looking for.
  int Path(std::span<int> nodes, std::span<std::uint32_t> crossed) const;

 private:
  static constexpr std::uint16_t kNone = 0xffff;
  static_assert(kMaxNodes < kNone);
  // A node reached by this search; nodes lie in the order they were reached, so
  // that a search touches few cache lines of its own: two nodes to a line, the
  // graph's links by their place (NavMeshGraph::IndexOf) rather than by pointer.
  // Its total is its cost plus its estimate, worked out where it is needed.
  static constexpr std::uint32_t kStartPoint = 0xffffffff;
  struct alignas(32) Node {
    std::uint32_t links = 0;  // the first of its polygon's, in the graph
    std::uint16_t linkCount = 0;
    std::uint16_t next = kNone;  // the next node in its bucket
    std::uint32_t via = 0;       // the link it was reached by
    // The link that first reached it: its middle is the node's entry point, its
    // row the steps onward (see NavMeshGraph::kSteps); kStartPoint for the start.
    std::uint32_t first = kStartPoint;
    float cost = 0;      // of the way from the start to its entry point
    float estimate = 0;  // of the way on from there
    int entry = -1;      // the graph's entry it stands for
    std::uint16_t parent = kNone;  // the node it was reached from
    bool open = false;   // in the open list
    std::uint8_t back = 0;  // its links that lead back to its parent's polygon (see NavMeshGraph::backs)
    int polygon() const { return static_cast<int>(static_cast<unsigned>(entry) / NavMeshGraph::kEntriesPerNode); }
  };
  static_assert(sizeof(Node) == 32);
  // The nodes by entry: a hash of chains small enough to stay in the cache, valid
  // when `stamp` is the search's.
  struct Bucket {
    std::uint16_t stamp = 0;
    std::uint16_t node = kNone;
  };
  static constexpr int kBucketBits = 12;

  void Expand(int node);
  // The node of the entry reached by the link `first` (see Node), whose polygon's
  // links are those given by place with the steps to them, new unless this search
  // reached it before (`fresh` says which); -1 once the pool is spent.
  int Reach(int entry, std::uint32_t links, std::uint16_t linkCount, std::uint32_t first, const float* steps,
            bool& fresh);
  // A node's entry point.
  const float* PositionOf(const Node& node) const;
  // The open list: a binary heap with the lowest total on top, each entry with
  // its node's total so that sifting reads and writes no node. A node whose way
  // got shorter is looked for in it, as Detour's does: that is rare, and sifting
  // is not.
  struct Open {
    float total;
    int node;
  };
  void Push(int node, float total);
  int Pop();
  int PlaceOf(int node) const;
  void BubbleUp(int index, Open entry);
  // Fills the top, taken, with `entry`.
  void TrickleDown(Open entry);
  // Calls `visit` with the path's nodes from the first, up to `room` of them; returns how many.
  template <class Visit>
  int ForPath(std::size_t room, Visit&& visit) const;

  const NavMeshGraph* graph_ = nullptr;
  unsigned short includeFlags_ = 0;
  unsigned short excludeFlags_ = 0;
  int goal_ = -1;  // the polygon searched for
  float goalPosition_[3] = {0, 0, 0};
  const NavMeshGraph::Link* links_ = nullptr;  // the graph's, by place
  const float* steps_ = nullptr;               // the graph's rows, by link
  const std::uint8_t* backs_ = nullptr;        // the graph's, by link
  float startPoint_[3] = {0, 0, 0};
  float startSteps_[NavMeshGraph::kSteps] = {};  // the start node's, from the point it starts at
  int nearest_ = -1;  // the node whose estimate came lowest
  float nearestEstimate_ = 0;
  bool done_ = true;
  std::vector<Bucket> buckets_;
  std::vector<Node> nodes_;  // in the order reached: kMaxNodes of room, `reached_` in use
  // kMaxNodes of room, and past it room for the children of the last ones, which
  // TrickleDown reads; `openSize_` in use.
  static constexpr int kOpenRoom = 2 * kMaxNodes + 3;
  std::vector<Open> open_;
  int reached_ = 0;
  int openSize_ = 0;
  std::uint16_t stamp_ = 0;
};

}  // namespace engine
