/*
 * Moves a walker in the plane by means of a 3D agent on a separate hidden object. Awake creates
 * that object and copies the settings; afterwards calls are converted between plane and 3D and
 * forwarded to the agent. Its position comes back by one of two routes: FollowAgent writes the
 * walker's transform, or FixedUpdate asks a dynamic rigid body to move and Update resets the agent
 * when the two drift too far apart. While there is no agent, getters fall back to the fields, the
 * walker's position or neutral values, and setters do nothing.
 */
#include "player/NavMeshAgent2D.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/NetworkIdentity.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"
#include "player/NavMeshUtils2D.h"

namespace kv {

using engine::Vector2;
using engine::Vector3;

namespace {

// Compares bits because == calls 0 and -0 equal and a NaN different from itself: a changed sign of
// zero has to be written, an unchanged NaN does not.
bool SameBits(const Vector3& a, const Vector3& b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

}  // namespace

void NavMeshAgent2D::WakeWalker() {
  // Kept once found: an identity lives as long as its object (its networked
  // components keep theirs the same way).
  if (!identity_) identity_ = GetComponent<engine::NetworkIdentity>();
  // An object without an identity has nothing to wake, and the lookup is tried again on the next
  // call.
  if (identity_) identity_->WakeBehaviours();
}

void NavMeshAgent2D::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("_speed", _speed);
  visitor.Field("_angularSpeed", _angularSpeed);
  visitor.Field("_acceleration", _acceleration);
  visitor.Field("_stoppingDistance", _stoppingDistance);
  visitor.Field("_autoBraking", _autoBraking);
  visitor.Field("_radius", _radius);
  visitor.Field("_quality", _quality);
  visitor.Field("_priority", _priority);
  visitor.Field("_autoRepath", _autoRepath);
}

void NavMeshAgent2D::Awake() {
  // A separate object at the top of the scene, not a child: it must not follow the walker.
  engine::SceneObject& hidden = world().CreateObject("NAVIGATION2D_AGENT");
  // The object is put under the walker before the agent is added, so the agent begins there and
  // not at the new object's initial position.
  hidden.transform().position(NavMeshUtils2D::ProjectTo3D(transform().position()));
  agent = hidden.AddComponent<engine::NavMeshAgent>();
  agentTransform_ = &hidden.transform();
  rigidbody2D = GetComponent<engine::Rigidbody2D>();
  collider2D = GetComponent<engine::Collider2D>();
  // Only a rigid body found now moves the walker by physics.
  if (!rigidbody2D) LeaveFixedStep();
  agent->speed(_speed);
  agent->angularSpeed(_angularSpeed);
  agent->acceleration(_acceleration);
  agent->stoppingDistance(_stoppingDistance);
  agent->autoBraking(_autoBraking);
  agent->radius(_radius);
  agent->obstacleAvoidanceType(_quality);
  agent->avoidancePriority(_priority);
  agent->autoRepath(_autoRepath);
}

void NavMeshAgent2D::OnEnable() {
  if (agent) agent->enabled(true);
}

// The hidden object is no child of the walker, so disabling the walker does not reach its agent by
// itself.
void NavMeshAgent2D::OnDisable() {
  if (agent) agent->enabled(false);
}

// Destroys the whole hidden object, not just the agent on it; it would otherwise outlive the
// walker.
void NavMeshAgent2D::OnDestroy() {
  if (agent) world().Destroy(agent->sceneObject());
}

// Evaluated at each step, so a body switched between kinematic and dynamic changes the route at
// once. A body added after Awake is not noticed, since the reference is taken there.
bool NavMeshAgent2D::MovedByPhysics() const { return rigidbody2D && !rigidbody2D->isKinematic(); }

// Reads agentTransform_ unchecked, so callers must test agent first, as Update and LateUpdate do.
// The 3D z becomes the plane's y: an agent at (3, 0.2, 5) puts the walker at (3, 5, 0).
void NavMeshAgent2D::FollowAgent() {
  const Vector3 at = agentTransform_->position();
  const Vector3 place{at.x, at.z, 0};
  // A walker that stands keeps its pose untouched, so that what was drawn or
  // sorted from it is kept too. Bit for bit, as a write would leave it.
  if (!SameBits(transform().position(), place)) transform().position(place);
}

void NavMeshAgent2D::FixedUpdate() {
  if (agent && MovedByPhysics()) rigidbody2D->MovePosition(truePosition());
}

void NavMeshAgent2D::Update() {
  if (!agent) return;
  // A walker put where its agent is cannot be stuck.
  if (!MovedByPhysics()) {
    FollowAgent();
    return;
  }
  // Both steps are needed: with its path kept, the agent would set off towards the same obstacle
  // again, and without being moved back it could still be beyond the tolerance in the next frame.
  if (IsStuck()) {
    agent->ResetPath();
    agent->transform().position(NavMeshUtils2D::ProjectTo3D(transform().position()));
    engine::Log::Info("stopped agent because of collision in 2D plane");
  }
}

void NavMeshAgent2D::LateUpdate() {
  // Picks up a change of the agent's position made since Update, within the same frame.
  if (agent && !MovedByPhysics()) FollowAgent();
}

// Bounds 1 wide and 0.6 high have half sizes 0.5 and 0.3, which gives a tolerance of 1. Empty
// extents would give 0, and the slightest lag would then count as stuck, hence the fixed 2.
float NavMeshAgent2D::StuckTolerance() const {
  const Vector3 extents = collider2D ? collider2D->bounds().extents : Vector3::zero();
  if (extents.x <= 0 && extents.y <= 0) return 2.0f;
  return 2 * std::max(extents.x, extents.y);
}

bool NavMeshAgent2D::IsStuck() const {
  if (!agent) return false;
  return Vector2::Distance(transform().position(), truePosition()) > StuckTolerance();
}

// A value set while there is no agent is dropped, not stored: the field stays as it was, and Awake
// copies the field.
void NavMeshAgent2D::speed(float value) {
  if (agent) agent->speed(value);
}
float NavMeshAgent2D::angularSpeed() const { return agent ? agent->angularSpeed() : _angularSpeed; }
void NavMeshAgent2D::angularSpeed(float value) {
  if (agent) agent->angularSpeed(value);
}
float NavMeshAgent2D::acceleration() const { return agent ? agent->acceleration() : _acceleration; }
void NavMeshAgent2D::acceleration(float value) {
  if (agent) agent->acceleration(value);
}
float NavMeshAgent2D::stoppingDistance() const { return agent ? agent->stoppingDistance() : _stoppingDistance; }
void NavMeshAgent2D::stoppingDistance(float value) {
  if (agent) agent->stoppingDistance(value);
}
bool NavMeshAgent2D::autoBraking() const { return agent ? agent->autoBraking() : _autoBraking; }
void NavMeshAgent2D::autoBraking(bool value) {
  if (agent) agent->autoBraking(value);
}
float NavMeshAgent2D::radius() const { return agent ? agent->radius() : _radius; }
void NavMeshAgent2D::radius(float value) {
  if (agent) agent->radius(value);
}
engine::ObstacleAvoidanceType NavMeshAgent2D::obstacleAvoidanceType() const {
  return agent ? agent->obstacleAvoidanceType() : _quality;
}
void NavMeshAgent2D::obstacleAvoidanceType(engine::ObstacleAvoidanceType value) {
  if (agent) agent->obstacleAvoidanceType(value);
}
int NavMeshAgent2D::avoidancePriority() const { return agent ? agent->avoidancePriority() : _priority; }
void NavMeshAgent2D::avoidancePriority(int value) {
  if (agent) agent->avoidancePriority(value);
}
bool NavMeshAgent2D::autoRepath() const { return agent ? agent->autoRepath() : _autoRepath; }
void NavMeshAgent2D::autoRepath(bool value) {
  if (agent) agent->autoRepath(value);
}
bool NavMeshAgent2D::isStopped() const { return agent && agent->isStopped(); }
void NavMeshAgent2D::isStopped(bool value) {
  if (agent) agent->isStopped(value);
}

bool NavMeshAgent2D::hasPath() const { return agent && agent->hasPath(); }
bool NavMeshAgent2D::isOnNavMesh() const { return agent && agent->isOnNavMesh(); }
bool NavMeshAgent2D::isPathStale() const { return agent && agent->isPathStale(); }
bool NavMeshAgent2D::pathPending() const { return agent && agent->pathPending(); }
engine::NavMeshPathStatus NavMeshAgent2D::pathStatus() const {
  return agent ? agent->pathStatus() : engine::NavMeshPathStatus::PathInvalid;
}
// 0 is also the answer without an agent, so it is not by itself a sign of arrival.
float NavMeshAgent2D::remainingDistance() const { return agent ? agent->remainingDistance() : 0; }

Vector2 NavMeshAgent2D::destination() const {
  return agent ? NavMeshUtils2D::ProjectTo2D(agent->destination()) : Vector2(transform().position());
}
void NavMeshAgent2D::destination(Vector2 value) { SetDestination(value); }
bool NavMeshAgent2D::SetDestination(Vector2 value) {
  if (!agent) return false;
  // Done before the agent answers, so a refused destination wakes the walker too.
  WakeWalker();
  return agent->SetDestination(NavMeshUtils2D::ProjectTo3D(value));
}

void NavMeshAgent2D::velocity(Vector2 value) {
  if (!agent) return;
  WakeWalker();
  agent->velocity({value.x, 0, value.y});
}

bool NavMeshAgent2D::IsOverItsPolygonOrTheNext(Vector2 point) const {
  return agent && agent->IsOverItsPolygonOrTheNext(NavMeshUtils2D::ProjectTo3D(point));
}

Vector2 NavMeshAgent2D::truePosition() const {
  return agent ? NavMeshUtils2D::ProjectTo2D(agent->transform().position()) : Vector2(transform().position());
}

// The result is a snapshot: later changes to the agent's path do not reach it.
NavMeshPath2D NavMeshAgent2D::path() const {
  NavMeshPath2D projected;
  if (!agent) return projected;
  const engine::NavMeshPath current = agent->path();
  for (const Vector3& corner : current.corners) projected.corners.push_back(NavMeshUtils2D::ProjectTo2D(corner));
  projected.status = current.status;
  return projected;
}

void NavMeshAgent2D::ResetPath() {
  if (agent) agent->ResetPath();
}

bool NavMeshAgent2D::Warp(Vector2 v) {
  if (!agent || !agent->Warp(NavMeshUtils2D::ProjectTo3D(v))) return false;
  // Written directly even for a dynamic body: a walker left behind by more than the tolerance
  // would count as stuck at the next Update, and the agent would be pulled back from its jump.
  transform().position({v.x, v.y, 0});
  WakeWalker();
  return true;
}

bool NavMeshAgent2D::CalculatePath(Vector2 target, NavMeshPath2D& path) const {
  engine::NavMeshPath found;
  if (!agent || !agent->CalculatePath(NavMeshUtils2D::ProjectTo3D(target), found)) return false;
  // Cleared only after success, so a path that the caller reuses does not mix old corners with new
  // ones.
  path.corners.clear();
  for (const Vector3& corner : found.corners) path.corners.push_back(NavMeshUtils2D::ProjectTo2D(corner));
  path.status = found.status;
  return true;
}

}  // namespace kv
