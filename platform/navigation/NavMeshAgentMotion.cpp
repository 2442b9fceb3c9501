// The agent's step and its path following; the rest of NavMeshAgent is in NavMeshAgent.cpp.
#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshAgentCorridor.h"
#include "navigation/NavMeshQueries.h"
#include "navigation/NavigationSystem.h"

namespace engine {
namespace {

// Nearer than this to its stopping point, an agent has arrived.
constexpr float kArrivalSlack = 1e-3f;
// A corner nearer than this to the agent is behind it (the corridor's own corner
// search drops such corners too).
constexpr float kPassedCorner = 0.01f;

Vector3 Flat(const float* p) { return {p[0], 0, p[2]}; }

// The ends of the whole edge by which `from` borders `to`, named as the corner
// search names a portal's ends (the edge's first end is its right); false where
// the border is only part of the edge (between tiles) or there is none.
bool WholeEdgePortal(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to, float* left, float* right) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(from, &tile, &poly))) return false;
  for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
    const dtLink& link = tile->links[i];
    if (link.ref != to) continue;
    if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) return false;
    const int next = link.edge + 1 < poly->vertCount ? link.edge + 1 : 0;
    dtVcopy(right, &tile->verts[3 * poly->verts[link.edge]]);
    dtVcopy(left, &tile->verts[3 * poly->verts[next]]);
    return true;
  }
  return false;
}

}  // namespace

void NavMeshAgent::Plan() {
  desired_ = Vector3::zero();
  if (polygon_ == 0) return;
  if (hasPath_) {
    const float toStop = remaining_ - stoppingDistance_;
    if (isStopped_ || corners_.size() < 2 || toStop <= 0) return;
    float wanted = speed_;
    if (autoBraking_) wanted = std::min(wanted, std::sqrt(2 * acceleration_ * toStop));
    desired_ = (corners_[1] - position_).normalized() * wanted;
  } else if (velocityHeld_) {
    desired_ = velocity_;
  }
}

void NavMeshAgent::Move(const Vector3& chosen, float deltaTime) {
  const bool held = velocityHeld_ && !hasPath_;
  velocityHeld_ = false;
  if (polygon_ == 0) return;
  velocity_ = held ? chosen : Vector3::MoveTowards(velocity_, chosen, acceleration_ * deltaTime);
  velocity_.y = 0;
  if (hasPath_) MoveAlongPath(deltaTime);
  else if (velocity_ != Vector3::zero()) MoveFreely(position_ + velocity_ * deltaTime);
  RefreshCorners();
  WriteTransform();
}

void NavMeshAgent::MoveAlongPath(float deltaTime) {
  const float travel = velocity_.magnitude() * deltaTime;
  const float toStop = remaining_ - stoppingDistance_;
  const bool arriving = !isStopped_ && toStop <= travel + kArrivalSlack;
  const Vector3 to = arriving ? PointAlongCorners(std::max(0.0f, toStop)) : position_ + velocity_ * deltaTime;
  dtPathCorridor& corridor = corridor_->path;
  if (IsOver(corridor.getFirstPoly(), to)) {
    // A polygon is convex: a step that ends on it stays on it, and the corridor
    // needs to hear of it only when it is next asked.
    position_ = {to.x, 0, to.z};
    polygon_ = corridor.getFirstPoly();
    corridorLags_ = true;
  } else {
    CatchUpCorridor();
    const float target[3] = {to.x, 0, to.z};
    if (corridor.movePosition(target, &system_->mesh()->query(), &corridor_->filter)) {
      position_ = Flat(corridor.getPos());
      polygon_ = corridor.getFirstPoly();
    }
  }
  if (arriving) Arrive();
}

void NavMeshAgent::MoveFreely(const Vector3& to) {
  if (IsOver(polygon_, to)) {
    position_ = {to.x, 0, to.z};
    return;
  }
  const float from[3] = {position_.x, 0, position_.z};
  const float target[3] = {to.x, 0, to.z};
  float result[3];
  std::array<dtPolyRef, 32> visited;
  int count = 0;
  if (dtStatusFailed(system_->mesh()->query().moveAlongSurface(polygon_, from, target, &corridor_->filter, result,
                                                               visited.data(), &count,
                                                               static_cast<int>(visited.size()))) ||
      count == 0)
    return;
  position_ = Flat(result);
  polygon_ = visited[count - 1];
}

void NavMeshAgent::Arrive() {
  hasPath_ = false;
  pathStale_ = false;
  velocity_ = Vector3::zero();
  corners_.clear();
  remaining_ = 0;
}

void NavMeshAgent::RefreshCorners() {
  corners_.clear();
  remaining_ = 0;
  if (!hasPath_) return;
  corners_.push_back(position_);
  const dtPathCorridor& corridor = corridor_->path;
  if (corridor.getPathCount() == 1 || SeesTargetThroughPortal()) {
    // Within one polygon, or through the one portal of two, the way to the target
    // is straight: no corner search.
    const Vector3 end = Flat(corridor.getTarget());
    const float dx = end.x - position_.x, dz = end.z - position_.z;
    if (dx * dx + dz * dz > kPassedCorner * kPassedCorner) corners_.push_back(end);
  } else {
    FindCorners();
  }
  for (std::size_t i = 1; i < corners_.size(); ++i) remaining_ += Vector3::Distance(corners_[i - 1], corners_[i]);
}

bool NavMeshAgent::SeesTargetThroughPortal() const {
  const dtPathCorridor& corridor = corridor_->path;
  if (corridor.getPathCount() != 2) return false;
  const dtPolyRef* polygons = corridor.getPath();
  const float* target = corridor.getTarget();
  // The corner search starts and ends at these very points only when each lies
  // over its polygon; otherwise it moves them to the polygon's edge.
  if (!IsOver(polygons[0], position_) || !IsOver(polygons[1], Flat(target))) return false;
  float left[3];
  float right[3];
  if (!WholeEdgePortal(system_->mesh()->mesh(), polygons[0], polygons[1], left, right)) return false;
  // The search's own turn tests: strictly between the portal's ends, it turns at neither.
  const float from[3] = {position_.x, 0, position_.z};
  return dtTriArea2D(from, right, target) > 0 && dtTriArea2D(from, left, target) < 0;
}

void NavMeshAgent::FindCorners() {
  CatchUpCorridor();
  constexpr int kMax = NavMeshQueries::kMaxCorners;
  static thread_local std::array<float, kMax * 3> points;
  static thread_local std::array<unsigned char, kMax> flags;
  static thread_local std::array<dtPolyRef, kMax> polygons;
  const int count = corridor_->path.findCorners(points.data(), flags.data(), polygons.data(), kMax,
                                                &system_->mesh()->query(), &corridor_->filter);
  for (int i = 0; i < count; ++i) corners_.push_back(Flat(&points[3 * i]));
  // More corners than fit: the rest of the way counts as straight.
  if (count == kMax && !(flags[count - 1] & DT_STRAIGHTPATH_END)) corners_.push_back(Flat(corridor_->path.getTarget()));
}

void NavMeshAgent::CatchUpCorridor() {
  if (!corridorLags_) return;
  corridorLags_ = false;
  dtPathCorridor& corridor = corridor_->path;
  static thread_local std::array<dtPolyRef, PathQueue::kMaxPathPolygons> polygons;
  const int count = corridor.getPathCount();
  std::copy_n(corridor.getPath(), count, polygons.begin());
  float target[3];
  dtVcopy(target, corridor.getTarget());
  const float here[3] = {position_.x, 0, position_.z};
  corridor.reset(polygons[0], here);
  corridor.setCorridor(target, polygons.data(), count);
}

Vector3 NavMeshAgent::PointAlongCorners(float distance) const {
  for (std::size_t i = 1; i < corners_.size(); ++i) {
    const float length = Vector3::Distance(corners_[i - 1], corners_[i]);
    if (distance <= length) return Vector3::MoveTowards(corners_[i - 1], corners_[i], distance);
    distance -= length;
  }
  return corners_.empty() ? position_ : corners_.back();
}

void NavMeshAgent::AcceptPath(std::span<const unsigned int> polygons, bool partial, const Vector3& target,
                              const Vector3& start) {
  pathPending_ = false;
  if (polygon_ == 0) {
    PathFailed();
    return;
  }
  // The agent may have walked on while the search ran; still on the path's first
  // polygon, the path starts where it stands.
  const bool onFirst = IsOver(polygons[0], position_);
  const float from[3] = {onFirst ? position_.x : start.x, 0, onFirst ? position_.z : start.z};
  const float to[3] = {target.x, 0, target.z};
  dtPathCorridor& corridor = corridor_->path;
  corridor.reset(polygons[0], from);
  corridor.setCorridor(to, polygons.data(), static_cast<int>(polygons.size()));
  corridorLags_ = false;
  hasPath_ = true;
  pathStale_ = false;
  pathStatus_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  const float here[3] = {position_.x, 0, position_.z};
  if (onFirst) polygon_ = polygons[0];
  else if (corridor.movePosition(here, &system_->mesh()->query(), &corridor_->filter)) {
    position_ = Flat(corridor.getPos());
    polygon_ = corridor.getFirstPoly();
  }
  RefreshCorners();
}

void NavMeshAgent::PathFailed() {
  pathPending_ = false;
  hasPath_ = false;
  pathStatus_ = NavMeshPathStatus::PathInvalid;
  corners_.clear();
  remaining_ = 0;
}

void NavMeshAgent::CheckPath() {
  corridor_->ForgetOutlines();
  NavMeshData& mesh = *system_->mesh();
  if (polygon_ != 0 && !mesh.mesh().isValidPolyRef(polygon_)) {
    NavMeshData::Nearest nearest = mesh.Snap(position_, corridor_->filter);
    polygon_ = nearest.ref;
    if (polygon_ != 0) {
      position_ = nearest.point;
      WriteTransform();
    }
  }
  if (!hasPath_ || corridor_->path.isValid(corridor_->path.getPathCount(), &mesh.query(), &corridor_->filter)) return;
  pathStale_ = true;
  if (polygon_ == 0) {
    PathFailed();
    return;
  }
  CatchUpCorridor();
  const float here[3] = {position_.x, 0, position_.z};
  corridor_->path.trimInvalidPath(polygon_, here, &mesh.query(), &corridor_->filter);
  if (autoRepath_ && hasDestination_ && !pathPending_) RequestPath();
  RefreshCorners();
}

}  // namespace engine
