#include "navigation/PathSearch.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <limits>


namespace engine {
namespace {

constexpr float kEstimateScale = 0.999f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// All ones where the condition holds, for choices made without a branch where
// the branch predictor could only guess: hidden from the optimiser, which would
// turn the choice back into a branch.
template <class Bits>
Bits MaskOf(bool condition) {
  Bits mask = Bits{0} - static_cast<Bits>(condition);
  asm("" : "+r"(mask));
  return mask;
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
  links_ = graph.links();
  steps_ = graph.steps();
  backs_ = graph.backs();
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
    open_.resize(kOpenRoom);
    buckets_.resize(std::size_t{1} << kBucketBits);
  }
  if (++stamp_ == 0) {
    for (Bucket& bucket : buckets_) bucket.stamp = 0;
    stamp_ = 1;
  }
  reached_ = 0;
  openSize_ = 0;
  startPoint_[0] = from.x;
  startPoint_[1] = from.y;
  startPoint_[2] = from.z;
  const std::span<const NavMeshGraph::Link> links = graph.LinksOf(startPolygon);
  for (std::size_t m = 0; m < std::min<std::size_t>(links.size(), NavMeshGraph::kSteps); ++m)
    startSteps_[m] = NavMeshGraph::Distance(startPoint_, links[m].middle);
  bool fresh = true;
  const int first = Reach(startPolygon * NavMeshGraph::kEntriesPerNode, static_cast<std::uint32_t>(links.data() - links_),
                          static_cast<std::uint16_t>(links.size()), kStartPoint, startSteps_, fresh);
  Node& node = nodes_[static_cast<std::size_t>(first)];
  node.cost = 0;
  node.parent = kNone;
  node.back = 0;
  node.estimate = NavMeshGraph::Distance(startPoint_, goalPosition_) * kEstimateScale;
  nearest_ = first;
  nearestEstimate_ = node.estimate;
  done_ = startPolygon == goal_;
  // The cost is 0: the total is the estimate itself.
  if (!done_) Push(first, node.estimate);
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
[[gnu::always_inline]] inline int PathSearch::Reach(int entry, std::uint32_t links, std::uint16_t linkCount,
                                                     std::uint32_t first, const float* steps, bool& fresh) {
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
  __builtin_prefetch(links_ + links);
  __builtin_prefetch(links_ + links + (linkCount == 0 ? 0 : linkCount - 1));
  __builtin_prefetch(steps);
  // Its cost, estimate and parent are for the caller to set.
  Node& node = nodes_[static_cast<std::size_t>(reached_)];
  node.first = first;
  node.entry = entry;
  node.links = links;
  node.linkCount = linkCount;
  node.next = bucket.node;
  node.open = false;
  bucket.node = static_cast<std::uint16_t>(reached_);
  return reached_++;
}

const float* PathSearch::PositionOf(const Node& node) const {
  return node.first == kStartPoint ? startPoint_ : links_[node.first].middle;
}

// Inlined into the loop that takes nodes from the open list: it runs once for each.
[[gnu::always_inline]] inline void PathSearch::Expand(int index) {
  Node* const pool = nodes_.data();
  const Node& node = pool[index];
  const float cost = node.cost;
  const NavMeshGraph::Link* const links = links_ + node.links;
  const float* const steps = node.first == kStartPoint ? startSteps_ : steps_ + std::size_t{node.first} * NavMeshGraph::kSteps;
  const int parentPolygon = node.parent != kNone ? pool[node.parent].polygon() : -1;
  const auto relax = [&](int i) __attribute__((always_inline)) {
    const NavMeshGraph::Link& link = links[i];
    if ((link.flags & includeFlags_) == 0 || (link.flags & excludeFlags_) != 0) return;
    // The goal's estimate is the rest of the way, walked in full. Worked out
    // before the node is looked for, so that the square root does not wait on
    // the look-up.
    const bool goal = link.node() == goal_;
    const float freshEstimate = NavMeshGraph::Distance(link.middle, goalPosition_) * (goal ? 1 : kEstimateScale);
    bool fresh = false;
    const std::uint32_t place = node.links + static_cast<std::uint32_t>(i);
    const int nextIndex = Reach(link.entry, link.onwardFirst, link.onwardCount, place,
                                steps_ + std::size_t{place} * NavMeshGraph::kSteps, fresh);
    if (nextIndex < 0) return;
    Node& next = pool[nextIndex];
    if (fresh) next.estimate = freshEstimate;
    // A node reached before keeps the entry point it was first reached at.
    const float step = fresh && i < NavMeshGraph::kSteps ? steps[i]
                                                         : NavMeshGraph::Distance(PositionOf(node), PositionOf(next));
    const float nextCost = cost + step;
    const float total = nextCost + next.estimate;
    if (!fresh && total >= next.cost + next.estimate) return;
    next.parent = static_cast<std::uint16_t>(index);
    next.via = place;
    next.back = backs_[place];
    next.cost = nextCost;
    if (next.open) BubbleUp(PlaceOf(nextIndex), {total, nextIndex});
    else Push(nextIndex, total);
    // Whether a node comes nearer is a coin toss.
    const float estimate = goal ? 0 : next.estimate;
    nearest_ ^= (nearest_ ^ nextIndex) & MaskOf<int>(estimate < nearestEstimate_);
    nearestEstimate_ = std::min(nearestEstimate_, estimate);
  };
  // The links back to the parent's polygon are passed over: those among the
  // first by their bits, without a branch on where they lie.
  const unsigned count = node.linkCount;
  constexpr unsigned kMarked = NavMeshGraph::kBackBits;
  for (unsigned todo = (count >= kMarked ? (1u << kMarked) - 1 : (1u << count) - 1) & ~unsigned{node.back}; todo != 0;
       todo &= todo - 1)
    relax(std::countr_zero(todo));
  for (unsigned i = kMarked; i < count; ++i)
    if (links[i].node() != parentPolygon) relax(static_cast<int>(i));
}

// A node pushed rises past about half of the totals it meets, a coin toss for
// the branch predictor: the way up is walked to the top without a branch on the
// totals. Those on the way only fall towards the top, so the ones above the
// pushed total are a run from the leaf upward, and each place takes its parent's
// entry, the pushed one, or its own, as stopping at the first total not above
// the pushed one would leave them.
[[gnu::always_inline]] inline void PathSearch::Push(int node, float total) {
  nodes_[static_cast<std::size_t>(node)].open = true;
  const auto bits = std::bit_cast<std::uint64_t, Open>;
  const std::uint64_t entry = bits(Open{total, node});
  // Totals are never negative, so the bits of a total (an entry's low half)
  // compare as the totals do: each entry on the way is read once, as a whole.
  static_assert(std::endian::native == std::endian::little);
  const auto key = static_cast<std::int32_t>(entry);
  Open* const open = open_.data();
  std::uint64_t carry = entry;  // what the place gets unless its parent comes down
  std::size_t index = static_cast<std::size_t>(openSize_++);
  while (index > 0) {
    const std::size_t parent = (index - 1) >> 1;
    const std::uint64_t above = bits(open[parent]);
    const auto down = MaskOf<std::uint64_t>(static_cast<std::int32_t>(above) > key);
    open[index] = std::bit_cast<Open>(carry ^ ((above ^ carry) & down));
    carry = above ^ ((entry ^ above) & down);
    index = parent;
  }
  open[0] = std::bit_cast<Open>(carry);
}

[[gnu::always_inline]] inline int PathSearch::Pop() {
  const int top = open_.front().node;
  nodes_[static_cast<std::size_t>(top)].open = false;
  const Open last = open_[static_cast<std::size_t>(--openSize_)];
  open_[static_cast<std::size_t>(openSize_)].total = kInfinity;
  if (openSize_ > 0) TrickleDown(last);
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

// The hole goes down from the top to a leaf along the lower children, and the
// entry rises from there. Which child is lower is a coin toss for the branch
// predictor: it is computed, not branched on (the entry past the last is made
// infinite before each pop, so that a missing right child is never the lower).
// So is where the way down ends: every level but the last is full, so the hole
// takes one step fewer than the levels below the top without looking, and a
// last one where there is a child. The way down is a chain of reads, each
// waiting on the one before: the totals of both children's children are read
// with theirs, so that the chain waits once for two levels (the open list has
// room past its last place for the children read in vain).
[[gnu::always_inline]] inline void PathSearch::TrickleDown(Open entry) {
  const int size = openSize_;
  Open* const open = open_.data();
  // Moves the hole to `to`.
  const auto step = [open](int& index, int to) {
    open[index] = open[to];
    index = to;
  };
  // The place the last step goes to: `to`, or none (the hole stays) where there is no child.
  const auto last = [size](int index, int to) { return index ^ ((index ^ to) & MaskOf<int>(index * 2 + 1 < size)); };
  int index = 0;
  int steps = std::bit_width(static_cast<unsigned>(size)) - 1;
  for (; steps >= 2; steps -= 2) {
    const int child = index * 2 + 1;
    const Open* const below = open + child * 2 + 1;  // the children of `child` and of the one beside it
    // Bit 0 for the left child's children, bit 1 for the right one's.
    const int lower = static_cast<int>(below[0].total > below[1].total) |
                      static_cast<int>(below[2].total > below[3].total) << 1;
    const int right = static_cast<int>(open[child].total > open[child + 1].total);
    step(index, child + right);
    const int to = index * 2 + 1 + (lower >> right & 1);
    step(index, steps == 2 ? last(index, to) : to);
  }
  if (steps == 1) {
    const int child = index * 2 + 1;
    step(index, last(index, child + static_cast<int>(open[child].total > open[child + 1].total)));
  }
  BubbleUp(index, entry);
}

template <class Visit>
int PathSearch::ForPath(std::size_t room, Visit&& visit) const {
  if (!graph_ || nearest_ < 0) return 0;
  int length = 0;
  for (int n = nearest_; n != kNone; n = nodes_[static_cast<std::size_t>(n)].parent) ++length;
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
    if (i > 0) crossed[i - 1] = node.via;
  });
}

}  // namespace engine
