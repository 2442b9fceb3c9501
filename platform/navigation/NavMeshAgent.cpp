/*
 * Keeps an agent's settings, its standing point on the mesh and the state of its path request.
 * OnEnable and Relocate snap the transform's position to the mesh, Warp snaps a given one, and a
 * point found goes through StandAt, which drops the old path, writes the transform and asks again
 * for a destination being walked to. A polygon_ of 0 marks an agent off the mesh; system_ is set
 * while the agent is enabled, which RequestPath and IsOver take for granted. Tests of points
 * against polygons read outlines cached in the corridor.
 */
#include "navigation/NavMeshAgent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "navigation/NavMeshAgentCorridor.h"
#include "navigation/NavMeshQueries.h"
#include "navigation/NavigationSystem.h"

namespace engine {
namespace {

// Settings come from data and the network: anything not finite keeps the old value.
float NonNegative(float value, float previous) { return std::isfinite(value) ? std::max(0.0f, value) : previous; }

}  // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<NavMeshAgentCorridor>()) {
  // The corridor needs its polygon buffer before any other use; it is sized for the path queue's
  // longest path.
  corridor_->path.init(PathQueue::kMaxPathPolygons);
  FilterChanged();
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::speed(float value) { speed_ = NonNegative(value, speed_); }
void NavMeshAgent::angularSpeed(float value) { angularSpeed_ = NonNegative(value, angularSpeed_); }
void NavMeshAgent::acceleration(float value) { acceleration_ = NonNegative(value, acceleration_); }
void NavMeshAgent::stoppingDistance(float value) { stoppingDistance_ = NonNegative(value, stoppingDistance_); }
void NavMeshAgent::radius(float value) { radius_ = NonNegative(value, radius_); }
void NavMeshAgent::avoidancePriority(int value) { avoidancePriority_ = std::clamp(value, 0, 99); }

void NavMeshAgent::areaMask(int value) {
  areaMask_ = value;
  FilterChanged();
}

// The filter is derived from areaMask_, so whatever changes the mask has to call this, or snapping
// goes on with the old areas.
void NavMeshAgent::FilterChanged() { corridor_->filter = NavMeshQueries::AreaFilter(areaMask_); }

void NavMeshAgent::Sanitize() {
  speed(speed_);
  angularSpeed(angularSpeed_);
  acceleration(acceleration_);
  stoppingDistance(stoppingDistance_);
  radius(radius_);
  avoidancePriority(avoidancePriority_);
  FilterChanged();
}

void NavMeshAgent::Fields(FieldVisitor& visitor) {
  visitor.Field("speed", speed_);
  visitor.Field("angularSpeed", angularSpeed_);
  visitor.Field("acceleration", acceleration_);
  visitor.Field("stoppingDistance", stoppingDistance_);
  visitor.Field("autoBraking", autoBraking_);
  visitor.Field("radius", radius_);
  visitor.Field("obstacleAvoidanceType", obstacleAvoidanceType_);
  visitor.Field("avoidancePriority", avoidancePriority_);
  visitor.Field("autoRepath", autoRepath_);
  visitor.Field("areaMask", areaMask_);
  // The visitor may have written the fields directly, past their setters: this turns a speed of -5
  // into 0 and a priority of 120 into 99, and rebuilds the filter from the mask.
  Sanitize();
}

void NavMeshAgent::OnEnable() {
  system_ = &world().Get<NavigationSystem>();
  system_->Add(*this);
  // Needs system_ set, since the mesh to snap to comes from it.
  Relocate();
}

void NavMeshAgent::OnDisable() {
  // Has to run while system_ is still set, or a pending request could not be cancelled.
  ResetPath();
  velocity_ = desired_ = Vector3::zero();
  velocityHeld_ = false;
  polygon_ = 0;
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

Vector3 NavMeshAgent::destination() const {
  return hasDestination_ ? destination_ : Vector3{position_.x, 0, position_.z};
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!system_ || polygon_ == 0 || !target.IsFinite()) return false;
  destination_ = {target.x, 0, target.z};
  hasDestination_ = true;
  RequestPath();
  return true;
}

void NavMeshAgent::RequestPath() {
  pathPending_ = true;
  system_->paths().Request(*this);
}

// The destination and pathStatus_ are left alone: StandAt requests the same destination again
// after this, and Relocate sets the status just before it.
void NavMeshAgent::ResetPath() {
  if (pathPending_ && system_) system_->paths().Cancel(*this);
  pathPending_ = false;
  hasPath_ = false;
  pathStale_ = false;
  corners_.clear();
  remaining_ = 0;
}

NavMeshPath NavMeshAgent::path() const {
  NavMeshPath current;
  // The status is copied even without a path, so that a caller can still see how the last one
  // ended.
  if (hasPath_) current.corners = corners_;
  current.status = pathStatus_;
  return current;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
  if (!system_ || polygon_ == 0) return false;
  return NavMeshQueries::CalculatePath(system_->mesh(), position_, target, areaMask_, path);
}

bool NavMeshAgent::Raycast(const Vector3& target, NavMeshHit& hit) const {
  const Vector3 from = polygon_ != 0 ? position_ : transform().position();
  return NavMeshQueries::Raycast(system_ && polygon_ != 0 ? system_->mesh() : nullptr, from, target, areaMask_, hit);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!system_ || !system_->mesh()) return false;
  NavMeshData::Nearest nearest = system_->mesh()->Snap(position, corridor_->filter);
  if (nearest.ref == 0) return false;
  velocity_ = desired_ = Vector3::zero();
  velocityHeld_ = false;
  StandAt(nearest.ref, nearest.point);
  return true;
}

bool NavMeshAgent::IsOverItsPolygonOrTheNext(const Vector3& point) const {
  if (!system_ || polygon_ == 0) return false;
  if (IsOver(polygon_, point)) return true;
  // A walker's owner is mostly ahead of it. The path starts on the agent's polygon,
  // a lagging corridor too; after a rebuild a reference the mesh lost is no ground.
  const dtPathCorridor& path = corridor_->path;
  // The count check comes first because index 1 exists only in a path of two or more polygons.
  return hasPath_ && path.getPathCount() > 1 && path.getFirstPoly() == polygon_ && IsOver(path.getPath()[1], point);
}

bool NavMeshAgent::IsOver(unsigned int polygon, const Vector3& point, const dtQueryFilter* filter) const {
  if (!system_->mesh()) return false;
  const std::size_t place = corridor_->OutlineOf(system_->mesh()->mesh(), polygon);
  const NavMeshAgentCorridor::Outline& outline = corridor_->outlines[place];
  if (!outline.ground) return false;
  // The filter's own test, which the library does not export.
  if (filter && ((outline.flags & filter->getIncludeFlags()) == 0 || (outline.flags & filter->getExcludeFlags()) != 0))
    return false;
  return corridor_->Contains(place, point.x, point.z);
}

// A circle round the middle that surely lies inside answers most cheaply; points beyond it get the
// exact polygon test. A negative sureInsideSquared switches the circle off, as no squared distance
// is below it.
bool NavMeshAgentCorridor::Contains(std::size_t place, float x, float z) const {
  const Outline& outline = outlines[place];
  const float dx = x - outline.middleX, dz = z - outline.middleZ;
  if (dx * dx + dz * dz < outline.sureInsideSquared) return true;
  const float at[3] = {x, 0, z};
  return dtPointInPolygon(at, corners[place].data(), outline.count);
}

// Finds the largest sure circle round the average of the corners. For a square from (0, 0) to (2,
// 2) the middle is (1, 1), the nearest edge 1 away and the margin 0.01002, so the radius is
// 0.98998.
void NavMeshAgentCorridor::FindMiddle(std::size_t place) {
  Outline& outline = outlines[place];
  const Corners& points = corners[place];
  const int count = outline.count;
  // Stays so on every early return below, leaving the decision to the exact test.
  outline.sureInsideSquared = -1;
  if (count < 3) return;
  float x = 0, z = 0;
  for (int i = 0; i < count; ++i) {
    x += points[3 * i];
    z += points[3 * i + 2];
  }
  x /= static_cast<float>(count);
  z /= static_cast<float>(count);
  // The distance from the middle to the nearest edge, all edges seen on the same side.
  float nearest = std::numeric_limits<float>::max();
  float winding = 0;
  // j trails i by one corner, so the first edge is the closing one, from the last corner to the
  // first.
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const float* a = &points[3 * j];
    const float* b = &points[3 * i];
    const float ex = b[0] - a[0], ez = b[2] - a[2];
    const float length = std::sqrt(ex * ex + ez * ez);
    // An edge without length has no side to measure; written this way, the test also catches NaN.
    if (!(length > 0)) return;
    const float side = (ex * (z - a[2]) - ez * (x - a[0])) / length;
    // The first edge sets the sign that counts as inside, so both corner orders work.
    if (winding == 0) winding = side > 0 ? 1.0f : -1.0f;
    // The middle lies on this edge's line or beyond it, so no circle round it is sure to be
    // inside.
    if (!(side * winding > 0)) return;
    nearest = std::min(nearest, side * winding);
  }
  // Far wider than the rounding of either test at these coordinates.
  const float sure = nearest - (0.01f + 1e-5f * (std::abs(x) + std::abs(z)));
  // A polygon too thin for the margin gets no circle.
  if (!(sure > 0)) return;
  outline.middleX = x;
  outline.middleZ = z;
  outline.sureInsideSquared = sure * sure;
}

// Two slots are filled in turn: a miss overwrites the one loaded longer ago, and a hit does not
// change the order. A returned place holds its polygon only until that slot is loaded again.
std::size_t NavMeshAgentCorridor::OutlineOf(const dtNavMesh& mesh, dtPolyRef polygon) {
  // Reference 0 means no polygon, so it must not match a slot that was cleared.
  for (std::size_t place = 0; place < outlines.size(); ++place)
    if (outlines[place].ref == polygon && polygon != 0) return place;
  const auto place = static_cast<std::size_t>(older);
  older ^= 1;
  Outline& outline = outlines[place];
  outline = Outline{};
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  // The slot was cleared above and ground is set only past this check, so a lost reference or an
  // off-mesh connection leaves no old outline behind.
  if (dtStatusFailed(mesh.getTileAndPolyByRef(polygon, &tile, &poly)) || poly->getType() != DT_POLYTYPE_GROUND)
    return place;
  outline.ref = polygon;
  outline.ground = true;
  outline.flags = poly->flags;
  outline.count = poly->vertCount;
  for (int i = 0; i < poly->vertCount; ++i) dtVcopy(&corners[place][3 * i], &tile->verts[3 * poly->verts[i]]);
  FindMiddle(place);
  return place;
}

void NavMeshAgent::velocity(const Vector3& value) {
  if (!value.IsFinite()) return;
  velocity_ = {value.x, 0, value.z};
  velocityHeld_ = true;
}

void NavMeshAgent::Relocate() {
  // This also runs after a mesh rebuild, when the copied outlines may no longer match the mesh.
  corridor_->ForgetOutlines();
  const Vector3 at = transform().position();
  // Noted even if the agent ends up off the mesh, so that the same move is not taken for a new
  // one.
  written_ = at;
  NavMeshData::Nearest nearest;
  if (system_ && system_->mesh()) nearest = system_->mesh()->Snap(at, corridor_->filter);
  if (nearest.ref != 0) {
    StandAt(nearest.ref, nearest.point);
    return;
  }
  // Must come before ResetPath, which clears both flags.
  if (hasPath_ || pathPending_) pathStatus_ = NavMeshPathStatus::PathInvalid;
  ResetPath();
  polygon_ = 0;
  position_ = {at.x, 0, at.z};
}

void NavMeshAgent::StandAt(unsigned int polygon, const Vector3& point) {
  // Read before ResetPath clears the flags; an agent that was not walking does not set off again
  // towards an old destination.
  const bool walking = hasPath_ || pathPending_;
  ResetPath();
  polygon_ = polygon;
  position_ = point;
  WriteTransform();
  // Asked for last, when the new polygon and position are already in place.
  if (walking && hasDestination_) RequestPath();
}

void NavMeshAgent::WriteTransform() {
  transform().position({position_.x, 0, position_.z});
  // Read back instead of copied from position_, so that a difference made by the transform itself
  // does not look like a move by someone else.
  written_ = transform().position();
}

}  // namespace engine
