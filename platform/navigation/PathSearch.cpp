#include "navigation/PathSearch.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>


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

  if (slots_.size() < static_cast<std::size_t>(graph.entries()))
    slots_.resize(static_cast<std::size_t>(graph.entries()));
  if (++stamp_ == 0) {
    for (Slot& slot : slots_) slot.stamp = 0;
    stamp_ = 1;
  }
  // Room for the whole pool and open list once: a search allocates nothing.
  if (nodes_.empty()) {
    nodes_.resize(kMaxNodes);
    open_.resize(kMaxNodes);
  }
  reached_ = 0;
  openSize_ = 0;
  const float origin[3] = {from.x, from.y, from.z};
  bool fresh = true;
  const int first = Reach(startPolygon * NavMeshGraph::kEntriesPerNode, startPolygon, origin, fresh);
  Node& node = nodes_[static_cast<std::size_t>(first)];
  node.estimate = Distance(origin, goalPosition_) * kEstimateScale;
  node.total = node.estimate;
  nearest_ = first;
  nearestEstimate_ = node.total;
  done_ = startPolygon == goal_;
  if (!done_) Push(first);
  return true;
}

int PathSearch::Run(int iterations) {
  int ran = 0;
  while (!done_ && ran < iterations) {
    if (openSize_ == 0) {
      done_ = true;
      break;
    }
    ++ran;
    const int best = Pop();
    if (nodes_[static_cast<std::size_t>(best)].polygon == goal_) {
      nearest_ = best;
      done_ = true;
      break;
    }
    Expand(best);
  }
  return ran;
}

void PathSearch::Expand(int index) {
  Node* const pool = nodes_.data();
  const Node& node = pool[index];
  const float cost = node.cost;
  const float position[3] = {node.position[0], node.position[1], node.position[2]};
  const int parentPolygon = node.parent >= 0 ? pool[node.parent].polygon : -1;
  for (const NavMeshGraph::Link& link : node.links) {
    const int polygon = link.node();
    if (polygon == parentPolygon || (link.flags & includeFlags_) == 0 || (link.flags & excludeFlags_) != 0)
      continue;
    bool fresh = false;
    const int nextIndex = Reach(link.entry, polygon, link.middle, fresh);
    if (nextIndex < 0) continue;
    Node& next = pool[nextIndex];
    // The goal's estimate is the rest of the way, walked in full.
    const bool goal = polygon == goal_;
    if (fresh) next.estimate = Distance(next.position, goalPosition_) * (goal ? 1 : kEstimateScale);
    const float nextCost = cost + Distance(position, next.position);
    const float total = nextCost + next.estimate;
    if (!fresh && total >= next.total) continue;
    next.parent = index;
    next.cost = nextCost;
    next.total = total;
    if (next.heapIndex >= 0) BubbleUp(next.heapIndex, {total, nextIndex});
    else Push(nextIndex);
    const float estimate = goal ? 0 : next.estimate;
    if (estimate < nearestEstimate_) {
      nearestEstimate_ = estimate;
      nearest_ = nextIndex;
    }
  }
}

int PathSearch::Reach(int entry, int polygon, const float* position, bool& fresh) {
  Slot& slot = slots_[static_cast<std::size_t>(entry)];
  fresh = slot.stamp != stamp_;
  if (!fresh) return slot.node;
  if (reached_ >= kMaxNodes) return -1;
  slot = {stamp_, static_cast<std::uint16_t>(reached_)};
  Node& node = nodes_[static_cast<std::size_t>(reached_)];
  node.cost = 0;
  node.position[0] = position[0];
  node.position[1] = position[1];
  node.position[2] = position[2];
  node.polygon = polygon;
  node.links = graph_->LinksOf(polygon);
  node.parent = -1;
  node.heapIndex = -1;
  return reached_++;
}

void PathSearch::Push(int node) { BubbleUp(openSize_++, {nodes_[static_cast<std::size_t>(node)].total, node}); }

int PathSearch::Pop() {
  const int top = open_.front().node;
  nodes_[static_cast<std::size_t>(top)].heapIndex = -1;
  const Open last = open_[static_cast<std::size_t>(--openSize_)];
  if (openSize_ > 0) TrickleDown(0, last);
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
  const int size = openSize_;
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
    polygons[static_cast<std::size_t>(i)] = graph_->RefOf(nodes_[static_cast<std::size_t>(n)].polygon);
  return length;
}

}  // namespace engine
