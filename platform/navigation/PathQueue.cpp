#include "navigation/PathQueue.h"

#include <algorithm>
#include <array>

#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshData.h"

namespace engine {

void PathQueue::Request(NavMeshAgent& agent) {
  if (active_ == &agent) {
    // The target changed under the running search: it starts again, first in line.
    active_ = nullptr;
    waiting_.push_front(&agent);
    return;
  }
  if (std::find(waiting_.begin(), waiting_.end(), &agent) == waiting_.end()) waiting_.push_back(&agent);
}

void PathQueue::Cancel(NavMeshAgent& agent) {
  if (active_ == &agent) active_ = nullptr;
  std::erase(waiting_, &agent);
}

void PathQueue::Restart() {
  if (active_) waiting_.push_front(active_);
  active_ = nullptr;
}

void PathQueue::Run(NavMeshData& mesh, int iterations) {
  while (iterations > 0 && (active_ || !waiting_.empty())) {
    if (!active_) {
      active_ = waiting_.front();
      waiting_.pop_front();
      if (!Begin(mesh)) {
        NavMeshAgent* failed = active_;
        active_ = nullptr;
        failed->PathFailed();
        continue;
      }
    }
    int done = 0;
    dtStatus status = mesh.slicedQuery().updateSlicedFindPath(iterations, &done);
    iterations -= std::max(done, 1);
    if (dtStatusInProgress(status)) continue;
    Finish(mesh);
  }
}

bool PathQueue::Begin(NavMeshData& mesh) {
  NavMeshAgent& agent = *active_;
  if (agent.polygon_ == 0) return false;
  activeFilter_ = agent.filter_;
  NavMeshData::Nearest end = mesh.Snap(agent.destination_, activeFilter_);
  if (end.ref == 0) return false;
  activeEnd_ = end.ref;
  activeStart_ = agent.position_;
  activeTarget_ = end.point;
  const float start[3] = {activeStart_.x, 0, activeStart_.z};
  const float target[3] = {activeTarget_.x, 0, activeTarget_.z};
  return !dtStatusFailed(
      mesh.slicedQuery().initSlicedFindPath(agent.polygon_, end.ref, start, target, &activeFilter_));
}

void PathQueue::Finish(NavMeshData& mesh) {
  NavMeshAgent& agent = *active_;
  active_ = nullptr;
  static thread_local std::array<dtPolyRef, kMaxPathPolygons> polygons;
  int count = 0;
  dtStatus status = mesh.slicedQuery().finalizeSlicedFindPath(polygons.data(), &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) {
    agent.PathFailed();
    return;
  }
  Vector3 target = activeTarget_;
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
  agent.AcceptPath(polygons.data(), count, partial, target, activeStart_);
}

}  // namespace engine
