#include "navigation/PathSearch.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>


namespace engine {
namespace {

constexpr float kEstimateScale = 0.999f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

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

  // Room for the whole pool, its buckets and the open list once: a search allocates nothing.
  if (nodes_.empty()) {
    nodes_.resize(kMaxNodes);
    open_.resize(kMaxNodes + 1);
    buckets_.resize(std::size_t{1} << kBucketBits);
  }
  if (++stamp_ == 0) {
    for (Bucket& bucket : buckets_) bucket.stamp = 0;
    stamp_ = 1;
  }
  reached_ = 0;
  openSize_ = 0;
  const float origin[3] = {from.x, from.y, from.z};
  bool fresh = true;
  const int first = Reach(startPolygon * NavMeshGraph::kEntriesPerNode, graph.LinksOf(startPolygon), origin, fresh);
  Node& node = nodes_[static_cast<std::size_t>(first)];
  node.cost = 0;
  node.parent = -1;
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
    if (nodes_[static_cast<std::size_t>(best)].polygon() == goal_) {
      nearest_ = best;
      done_ = true;
      break;
    }
    Expand(best);
  }
  return ran;
}

// Inlined: it runs for every link a search reads.
[[gnu::always_inline]] inline int PathSearch::Reach(int entry, std::span<const NavMeshGraph::Link> links,
                                                     const float* position, bool& fresh) {
  const std::uint32_t hash = (static_cast<std::uint32_t>(entry) * 2654435761u) >> (32 - kBucketBits);
  Bucket& bucket = buckets_[hash];
  if (bucket.stamp != stamp_) bucket = {stamp_, kNone};
  for (std::uint16_t n = bucket.node; n != kNone; n = nodes_[n].next)
    if (nodes_[n].entry == entry) {
      fresh = false;
      return n;
    }
  fresh = true;
  if (reached_ >= kMaxNodes) return -1;
  // Its links are read when it is taken from the open list, by then from the
  // cache; a node's links take at most two lines but for a few at tile borders.
  __builtin_prefetch(links.data());
  __builtin_prefetch(links.data() + (links.empty() ? 0 : links.size() - 1));
  // Its cost, total and parent are for the caller to set.
  Node& node = nodes_[static_cast<std::size_t>(reached_)];
  node.position[0] = position[0];
  node.position[1] = position[1];
  node.position[2] = position[2];
  node.entry = entry;
  node.links = links.data();
  node.linkCount = static_cast<std::uint16_t>(links.size());
  node.next = bucket.node;
  node.open = false;
  bucket.node = static_cast<std::uint16_t>(reached_);
  return reached_++;
}

// Inlined into the loop that takes nodes from the open list: it runs once for each.
[[gnu::always_inline]] inline void PathSearch::Expand(int index) {
  Node* const pool = nodes_.data();
  const Node& node = pool[index];
  const float cost = node.cost;
  const float position[3] = {node.position[0], node.position[1], node.position[2]};
  const int parentPolygon = node.parent >= 0 ? pool[node.parent].polygon() : -1;
  for (const NavMeshGraph::Link& link : std::span(node.links, node.linkCount)) {
    const int polygon = link.node();
    if (polygon == parentPolygon || (link.flags & includeFlags_) == 0 || (link.flags & excludeFlags_) != 0)
      continue;
    bool fresh = false;
    const int nextIndex = Reach(link.entry, graph_->LinksInto(link), link.middle, fresh);
    if (nextIndex < 0) continue;
    Node& next = pool[nextIndex];
    // The goal's estimate is the rest of the way, walked in full.
    const bool goal = polygon == goal_;
    if (fresh) next.estimate = Distance(next.position, goalPosition_) * (goal ? 1 : kEstimateScale);
    const float nextCost = cost + Distance(position, next.position);
    const float total = nextCost + next.estimate;
    if (!fresh && total >= next.total) continue;
    next.parent = index;
    next.via = &link;
    next.cost = nextCost;
    next.total = total;
    if (next.open) BubbleUp(PlaceOf(nextIndex), {total, nextIndex});
    else Push(nextIndex);
    const float estimate = goal ? 0 : next.estimate;
    if (estimate < nearestEstimate_) {
      nearestEstimate_ = estimate;
      nearest_ = nextIndex;
    }
  }
}

void PathSearch::Push(int node) {
  Node& pushed = nodes_[static_cast<std::size_t>(node)];
  pushed.open = true;
  BubbleUp(openSize_++, {pushed.total, node});
}

int PathSearch::Pop() {
  const int top = open_.front().node;
  nodes_[static_cast<std::size_t>(top)].open = false;
  const Open last = open_[static_cast<std::size_t>(--openSize_)];
  open_[static_cast<std::size_t>(openSize_)].total = kInfinity;
  if (openSize_ > 0) TrickleDown(0, last);
  return top;
}

int PathSearch::PlaceOf(int node) const {
  int index = 0;
  while (open_[static_cast<std::size_t>(index)].node != node) ++index;
  return index;
}

void PathSearch::BubbleUp(int index, Open entry) {
  // A parent's place by a shift: the index is above 0 wherever it is used.
  for (int parent = (index - 1) >> 1; index > 0 && open_[static_cast<std::size_t>(parent)].total > entry.total;
       parent = (index - 1) >> 1) {
    open_[static_cast<std::size_t>(index)] = open_[static_cast<std::size_t>(parent)];
    index = parent;
  }
  open_[static_cast<std::size_t>(index)] = entry;
}

// The hole goes down to a leaf along the lower children, and the entry rises from
// there. Which child is lower is a coin toss for the branch predictor: it is
// computed, not branched on (the open list has a spare entry past its room, so
// the right child can always be read, and the entry past the last is made
// infinite before each pop, so that a missing right child is never the lower).
void PathSearch::TrickleDown(int index, Open entry) {
  const int size = openSize_;
  Open* const open = open_.data();
  for (int child = index * 2 + 1; child < size; child = index * 2 + 1) {
    child += static_cast<int>(open[child].total > open[child + 1].total);
    open[index] = open[child];
    index = child;
  }
  BubbleUp(index, entry);
}

template <class Visit>
int PathSearch::ForPath(std::size_t room, Visit&& visit) const {
  if (!graph_ || nearest_ < 0) return 0;
  int length = 0;
  for (int n = nearest_; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent) ++length;
  int n = nearest_;
  for (; length > static_cast<int>(room); --length) n = nodes_[static_cast<std::size_t>(n)].parent;
  for (int i = length - 1; i >= 0; --i, n = nodes_[static_cast<std::size_t>(n)].parent)
    visit(static_cast<std::size_t>(i), nodes_[static_cast<std::size_t>(n)]);
  return length;
}

int PathSearch::Path(std::span<dtPolyRef> polygons) const {
  return ForPath(polygons.size(),
                 [&](std::size_t i, const Node& node) { polygons[i] = graph_->RefOf(node.polygon()); });
}

int PathSearch::Path(std::span<int> nodes, std::span<std::uint32_t> crossed) const {
  return ForPath(std::min(nodes.size(), crossed.size() + 1), [&](std::size_t i, const Node& node) {
    nodes[i] = node.polygon();
    if (i > 0) crossed[i - 1] = graph_->IndexOf(*node.via);
  });
}

}  // namespace engine
