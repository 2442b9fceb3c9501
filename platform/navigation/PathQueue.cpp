/*
 * Feeds the agents' path requests one at a time to a single search and spends a shared iteration
 * budget on it. An agent waits in the deque with its queued_ flag set, moves to active_ with the
 * flag cleared, and leaves when its path is accepted or fails. Run drives this: Begin sets up the
 * search, Finish reads it out. A search unfinished when the budget ends stays active for the next
 * Run.
 */
#include "navigation/PathQueue.h"

#include <algorithm>
#include <array>

#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshAgentCorridor.h"
#include "navigation/NavMeshData.h"
#include "navigation/PathSearch.h"

namespace engine {

PathQueue::PathQueue() : search_(std::make_unique<PathSearch>()) {}

PathQueue::~PathQueue() = default;

void PathQueue::Request(NavMeshAgent& agent) {
  if (active_ == &agent) {
    // The target changed under the running search: it starts again, first in line.
    active_ = nullptr;
    Wait(agent, true);
    return;
  }
  // Asking again while waiting keeps the agent's place.
  if (!agent.queued_) Wait(agent, false);
}

// The queue keeps plain pointers, so an agent must be cancelled before it is destroyed. The flag
// spares a scan of the deque for agents not in it.
void PathQueue::Cancel(NavMeshAgent& agent) {
  if (active_ == &agent) active_ = nullptr;
  if (!agent.queued_) return;
  agent.queued_ = false;
  std::erase(waiting_, &agent);
}

void PathQueue::Restart() {
  if (active_) Wait(*active_, true);
  active_ = nullptr;
}

void PathQueue::Wait(NavMeshAgent& agent, bool first) {
  agent.queued_ = true;
  if (first) waiting_.push_front(&agent);
  else waiting_.push_back(&agent);
}

void PathQueue::Run(NavMeshData& mesh, int iterations) {
  while (iterations > 0 && (active_ || !waiting_.empty())) {
    if (!active_) {
      active_ = waiting_.front();
      waiting_.pop_front();
      active_->queued_ = false;
      if (!Begin(mesh)) {
        NavMeshAgent* failed = active_;
        // Cleared before the agent is told, so that a request made from within PathFailed joins
        // the back of the line.
        active_ = nullptr;
        failed->PathFailed();
        continue;
      }
    }
    // At least 1 is charged, as a search already done at Begin runs 0 iterations. With 100 to
    // spend and 30 used, the next agent gets 70.
    iterations -= std::max(search_->Run(iterations), 1);
    if (search_->done()) Finish(mesh);
  }
}

bool PathQueue::Begin(NavMeshData& mesh) {
  NavMeshAgent& agent = *active_;
  if (agent.polygon_ == 0) return false;
  const dtQueryFilter& filter = agent.corridor_->filter;
  // A destination on the agent's own polygon needs no search for its polygon.
  const NavMeshData::Nearest end = agent.IsOver(agent.polygon_, agent.destination_, &filter)
                                       ? NavMeshData::Nearest{agent.polygon_, agent.destination_}
                                       : mesh.Snap(agent.destination_, filter);
  if (end.ref == 0) return false;
  activeEnd_ = end.ref;
  // Kept for AcceptPath: the search may span frames, and the path starts from this point.
  activeStart_ = {agent.position_.x, 0, agent.position_.z};
  activeTarget_ = end.point;
  return search_->Begin(mesh.graph(), agent.polygon_, activeStart_, end.ref, activeTarget_, filter);
}

void PathQueue::Finish(NavMeshData& mesh) {
  NavMeshAgent& agent = *active_;
  active_ = nullptr;
  static thread_local std::array<dtPolyRef, kMaxPathPolygons> polygons;
  const int count = search_->Path(polygons);
  if (count == 0) {
    agent.PathFailed();
    return;
  }
  Vector3 target = activeTarget_;
  // Partial when the search ended on another polygon or the path was cut to the array's room.
  const bool partial = polygons[count - 1] != activeEnd_;
  if (partial) {
    const float wanted[3] = {target.x, 0, target.z};
    float nearest[3];
    if (dtStatusFailed(mesh.query().closestPointOnPoly(polygons[count - 1], wanted, nearest, nullptr))) {
      agent.PathFailed();
      return;
    }
    target = {nearest[0], 0, nearest[2]};
  }
  agent.AcceptPath({polygons.data(), static_cast<std::size_t>(count)}, partial, target, activeStart_);
}

}  // namespace engine
