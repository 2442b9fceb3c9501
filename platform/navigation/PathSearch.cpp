#include "navigation/PathSearch.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "navigation/NavMeshGraph.h"

namespace engine {
namespace {

constexpr float kEstimateScale = 0.999f;

float Distance(const float* a, const float* b) {
  const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool PathSearch::Begin(const NavMeshGraph& graph, dtPolyRef start, const Vector3& from, dtPolyRef end,
                       const Vector3& to, const dtQueryFilter& filter) {
  done_ = true;
  nearest_ = -1;
  const int startPolygon = graph.NodeOf(start);
  const int endPolygon = graph.NodeOf(end);
  if (startPolygon < 0 || endPolygon < 0) return false;
  graph_ = &graph;
  includeFlags_ = filter.getIncludeFlags();
  excludeFlags_ = filter.getExcludeFlags();
  goal_ = endPolygon;
  Vector3 goal = to;
  if (graph.RegionOf(startPolygon) != graph.RegionOf(endPolygon)) {
    const NavMeshGraph::Nearest nearest = graph.NearestInRegion(graph.RegionOf(startPolygon), to);
    goal_ = nearest.node;
    goal = nearest.point;
  }
  goalPosition_[0] = goal.x;
  goalPosition_[1] = goal.y;
  goalPosition_[2] = goal.z;

  if (nodes_.size() < static_cast<std::size_t>(graph.entries()))
    nodes_.resize(static_cast<std::size_t>(graph.entries()));
  if (++stamp_ == 0) {
    for (Node& node : nodes_) node.stamp = 0;
    stamp_ = 1;
  }
  reached_ = 0;
  open_.clear();
  const float origin[3] = {from.x, from.y, from.z};
  Reach(startPolygon, origin);
  Node& first = nodes_[static_cast<std::size_t>(startPolygon)];
  first.estimate = Distance(origin, goalPosition_) * kEstimateScale;
  first.total = first.estimate;
  nearest_ = startPolygon;
  nearestEstimate_ = first.total;
  done_ = startPolygon == goal_;
  if (!done_) Push(startPolygon);
  return true;
}

int PathSearch::Run(int iterations) {
  int ran = 0;
  while (!done_ && ran < iterations) {
    if (open_.empty()) {
      done_ = true;
      break;
    }
    ++ran;
    const int best = Pop();
    nodes_[static_cast<std::size_t>(best)].closed = true;
    if (graph_->NodeOfEntry(best) == goal_) {
      nearest_ = best;
      done_ = true;
      break;
    }
    Expand(best);
  }
  return ran;
}

void PathSearch::Expand(int index) {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  const int parentPolygon = node.parent >= 0 ? graph_->NodeOfEntry(node.parent) : -1;
  for (const NavMeshGraph::Link& link : graph_->LinksOf(graph_->NodeOfEntry(index))) {
    if (link.node == parentPolygon || (link.flags & includeFlags_) == 0 || (link.flags & excludeFlags_) != 0) continue;
    const int nextIndex = link.entry;
    Node& next = nodes_[static_cast<std::size_t>(nextIndex)];
    const bool fresh = next.stamp != stamp_;
    if (fresh && !Reach(nextIndex, link.middle)) continue;
    // The goal's estimate is the rest of the way, walked in full.
    const bool goal = link.node == goal_;
    if (fresh) next.estimate = Distance(next.position, goalPosition_) * (goal ? 1 : kEstimateScale);
    const float cost = node.cost + Distance(node.position, next.position);
    const float total = cost + next.estimate;
    if (!fresh && total >= next.total) continue;
    next.parent = index;
    next.cost = cost;
    next.total = total;
    next.closed = false;
    if (next.heapIndex >= 0) BubbleUp(next.heapIndex, {total, nextIndex});
    else Push(nextIndex);
    const float estimate = goal ? 0 : next.estimate;
    if (estimate < nearestEstimate_) {
      nearestEstimate_ = estimate;
      nearest_ = nextIndex;
    }
  }
}

bool PathSearch::Reach(int index, const float* position) {
  if (reached_ >= kMaxNodes) return false;
  ++reached_;
  Node& node = nodes_[static_cast<std::size_t>(index)];
  node = {};
  node.stamp = stamp_;
  std::copy(position, position + 3, node.position);
  return true;
}

void PathSearch::Push(int node) {
  open_.emplace_back();
  BubbleUp(static_cast<int>(open_.size()) - 1, {nodes_[static_cast<std::size_t>(node)].total, node});
}

int PathSearch::Pop() {
  const int top = open_.front().node;
  nodes_[static_cast<std::size_t>(top)].heapIndex = -1;
  const Open last = open_.back();
  open_.pop_back();
  if (!open_.empty()) TrickleDown(0, last);
  return top;
}

void PathSearch::BubbleUp(int index, Open entry) {
  for (int parent = (index - 1) / 2; index > 0 && open_[static_cast<std::size_t>(parent)].total > entry.total;
       parent = (index - 1) / 2) {
    Place(index, open_[static_cast<std::size_t>(parent)]);
    index = parent;
  }
  Place(index, entry);
}

// The hole goes down to a leaf along the lower children, and the entry rises from there.
void PathSearch::TrickleDown(int index, Open entry) {
  const int size = static_cast<int>(open_.size());
  for (int child = index * 2 + 1; child < size; child = index * 2 + 1) {
    if (child + 1 < size &&
        open_[static_cast<std::size_t>(child)].total > open_[static_cast<std::size_t>(child + 1)].total)
      ++child;
    Place(index, open_[static_cast<std::size_t>(child)]);
    index = child;
  }
  BubbleUp(index, entry);
}

void PathSearch::Place(int index, Open entry) {
  open_[static_cast<std::size_t>(index)] = entry;
  nodes_[static_cast<std::size_t>(entry.node)].heapIndex = index;
}

int PathSearch::Path(std::span<dtPolyRef> polygons) const {
  if (!graph_ || nearest_ < 0) return 0;
  int length = 0;
  for (int n = nearest_; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent) ++length;
  int n = nearest_;
  for (; length > static_cast<int>(polygons.size()); --length) n = nodes_[static_cast<std::size_t>(n)].parent;
  for (int i = length - 1; i >= 0; --i, n = nodes_[static_cast<std::size_t>(n)].parent)
    polygons[static_cast<std::size_t>(i)] = graph_->RefOf(graph_->NodeOfEntry(n));
  return length;
}

}  // namespace engine
