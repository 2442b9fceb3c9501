#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/scene/Component.h"
#include "navigation/NavMeshHit.h"
#include "navigation/NavMeshPath.h"
#include "navigation/ObstacleAvoidanceType.h"

class dtQueryFilter;

namespace engine {

class NavigationSystem;
struct NavMeshAgentCorridor;

// The engine's navigation agent: walks its object over its world's navigation
// mesh. The agent moves the object's transform; a transform moved by someone else
// puts the agent at the nearest mesh point there (or off the mesh).
//
// Agents advance at the start of each frame (the navigation system's BeginFrame),
// before any component's fixed or per-frame step, by the frame's delta time: a
// destination or velocity set during a frame takes effect at the next frame's
// start, and components that copy the agent's position in Update or LateUpdate see
// the frame's movement.
//
// - Following a path, it turns towards the next corner, speeds up by its
//   acceleration up to its speed and stops where the remaining distance reaches
//   its stopping distance; the path then ends (no path: remaining distance 0).
//   With auto braking it slows down on the way, as far as its acceleration
//   allows it to stop there.
// - A velocity set directly moves the agent at that velocity for the next step;
//   when no longer set, the agent slows down by its acceleration.
// - A path requested (destination) is pending until the world's path finder has
//   searched it within its iterations per frame.
// - When carving changes the mesh under its path, the path is stale; with auto
//   repath a new one is searched, otherwise the agent walks the part still valid.
// - Avoidance steers round other agents whose avoidance priority is the same or
//   more important (lower), and round obstacles that do not carve.
// - The angular speed is kept for its readers: the agent's facing is its
//   velocity's direction and turning costs no time.
class alignas(64) NavMeshAgent final : public Component {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  float speed() const { return speed_; }
  void speed(float value);
  float angularSpeed() const { return angularSpeed_; }
  void angularSpeed(float value);
  float acceleration() const { return acceleration_; }
  void acceleration(float value);
  float stoppingDistance() const { return stoppingDistance_; }
  void stoppingDistance(float value);
  bool autoBraking() const { return autoBraking_; }
  void autoBraking(bool value) { autoBraking_ = value; }
  float radius() const { return radius_; }
  void radius(float value);
  ObstacleAvoidanceType obstacleAvoidanceType() const { return obstacleAvoidanceType_; }
  void obstacleAvoidanceType(ObstacleAvoidanceType value) { obstacleAvoidanceType_ = value; }
  // 0 (most important) to 99.
  int avoidancePriority() const { return avoidancePriority_; }
  void avoidancePriority(int value);
  bool autoRepath() const { return autoRepath_; }
  void autoRepath(bool value) { autoRepath_ = value; }
  // A stopped agent keeps its path but slows down and stands.
  bool isStopped() const { return isStopped_; }
  void isStopped(bool value) { isStopped_ = value; }
  // The areas the agent walks on (NavMesh::AllAreas: every one).
  int areaMask() const { return areaMask_; }
  void areaMask(int value);

  // The last destination asked for (the agent's position before any).
  Vector3 destination() const;
  void destination(const Vector3& target) { SetDestination(target); }
  // Asks the path finder for a path; false when the agent is disabled, not on
  // the mesh, or the target is not a finite point.
  bool SetDestination(const Vector3& target);
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return pathPending_; }
  bool isPathStale() const { return pathStale_; }
  NavMeshPathStatus pathStatus() const { return pathStatus_; }
  // Along the path's corners to its end; 0 without a path.
  float remainingDistance() const { return hasPath_ ? remaining_ : 0; }
  // The current path's corners, from the agent's position.
  NavMeshPath path() const;
  // Drops the path and any pending request; the agent slows down.
  void ResetPath();
  // A path at once without following it (see NavMeshQueries::CalculatePath);
  // false when disabled or not on the mesh.
  bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
  // Puts the agent at once at the mesh point nearest to `position`; false, with
  // nothing changed, when that lies off the mesh or the agent is disabled. A
  // destination being walked to is searched again from there.
  bool Warp(const Vector3& position);
  // The straight walk from the agent towards the target on its areas (see
  // NavMeshQueries::Raycast).
  bool Raycast(const Vector3& target, NavMeshHit& hit) const;

  Vector3 velocity() const { return velocity_; }
  void velocity(const Vector3& value);
  // What the agent wanted to do this step, before avoidance.
  Vector3 desiredVelocity() const { return desired_; }
  bool isOnNavMesh() const { return polygon_ != 0; }
  // Seen from above, the point lies on the mesh polygon the agent stands on, or
  // on the next one of its path: it is on the mesh, without a search. False says
  // nothing.
  bool IsOverItsPolygonOrTheNext(const Vector3& point) const;

  void Fields(FieldVisitor& visitor) override;

  // Asks for the lines a step reads of the agent itself, for a pass that will
  // reach it shortly.
  void PrefetchHot() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&written_);
    __builtin_prefetch(&corners_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  friend class PathQueue;

  void Sanitize();
  void FilterChanged();
  // The transform was moved (or the mesh rebuilt): stand at the nearest mesh point there.
  void Relocate();
  void RequestPath();
  // Stands on the mesh polygon at the point, searching again for a destination being walked to.
  void StandAt(unsigned int polygon, const Vector3& point);
  // The mesh changed: drop references that are gone, repath if the path broke.
  void CheckPath();
  // The path finder's answers.
  void AcceptPath(std::span<const unsigned int> polygons, bool partial, const Vector3& target, const Vector3& start);
  void PathFailed();
  // One step: what the agent wants, then the move (after avoidance chose the velocity).
  void Plan();
  void Move(const Vector3& chosen, float deltaTime);
  void MoveAlongPath(float deltaTime);
  void MoveFreely(const Vector3& to);
  void Arrive();
  void RefreshCorners();
  // The path crosses one portal, and the target is seen through it from the agent.
  bool SeesTargetThroughPortal() const;
  // The corners after the agent's position, by the corridor's search.
  void FindCorners();
  // Puts the corridor where the agent is, after steps taken within its first polygon.
  void CatchUpCorridor();
  // Seen from above, the point lies on the mesh polygon (false off the mesh, or
  // when the filter, if any, refuses the polygon).
  bool IsOver(unsigned int polygon, const Vector3& point, const dtQueryFilter* filter = nullptr) const;
  void WriteTransform();
  Vector3 PointAlongCorners(float distance) const;

  // What every frame's step reads, together after the component's own head, so
  // that a pass over the agents touches few lines of each (see PrefetchHot); the
  // first pass, which looks for agents moved by others, reads the first two only.
  Vector3 written_;  // the transform position the agent last wrote or saw
  ObstacleAvoidanceType obstacleAvoidanceType_ = ObstacleAvoidanceType::High;
  bool autoBraking_ = true;
  bool isStopped_ = false;
  bool velocityHeld_ = false;  // set directly since the last step
  bool hasPath_ = false;
  bool corridorLags_ = false;  // the corridor's position is behind position_, in its first polygon
  float speed_ = 3.5f;
  float acceleration_ = 8;
  float stoppingDistance_ = 0;
  unsigned int polygon_ = 0;            // the mesh polygon under the agent; 0: off the mesh
  NavigationSystem* system_ = nullptr;  // while enabled
  Vector3 position_;                    // on the mesh, height 0
  Vector3 velocity_;
  Vector3 desired_;
  float remaining_ = 0;
  std::unique_ptr<NavMeshAgentCorridor> corridor_;
  std::vector<Vector3> corners_;  // from the position to the path's end

  float angularSpeed_ = 120;
  float radius_ = 0.5f;
  int avoidancePriority_ = 50;
  int areaMask_ = -1;
  bool autoRepath_ = true;
  bool hasDestination_ = false;
  bool pathPending_ = false;
  bool queued_ = false;  // in the path finder's waiting list
  bool pathStale_ = false;
  NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathComplete;
  Vector3 destination_;
};

}  // namespace engine
