#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/math/Vector2.h"
#include "navigation/NavMeshAgent.h"
#include "player/NavMeshPath2D.h"
#include "player/NavMeshUtils2D.h"

namespace engine {
class Collider2D;
class NetworkIdentity;
class Rigidbody2D;
}  // namespace engine

namespace kv {

// The movement agent of every walker. It owns a hidden object, "NAVIGATION2D_AGENT",
// at the top of the scene, that carries the engine's 3D agent on the navigation
// mesh; this component offers that agent's settings and queries in plane terms
// (the plane point (x, y) is the 3D point (x, 0, y)) and keeps the walker with it.
//
// The settings below are copied into the 3D agent once, when the component is
// created; afterwards every read and write goes to the 3D agent.
//
// Who moves the walker depends on its 2D rigid body: without one, or with a
// kinematic one, the walker's position is set to the 3D agent's (z = 0) in the
// per-frame and again in the late-frame step. With a dynamic one, the rigid body
// is asked to move there at each fixed step, so walls and bodies can hold it back;
// when they hold it further back than the stuck tolerance, the 3D agent's path is
// dropped and the agent is put back under the walker. The 3D agent itself takes
// its step at the start of each frame, before either copy (see engine::NavMeshAgent).
class NavMeshAgent2D final : public engine::Component {
 public:
  // Editor-set, copied into the 3D agent at creation.
  float _speed = 3.5f;
  float _angularSpeed = 120;
  float _acceleration = 8;
  float _stoppingDistance = 0;
  bool _autoBraking = true;
  float _radius = 0.5f;
  engine::ObstacleAvoidanceType _quality = engine::ObstacleAvoidanceType::None;
  int _priority = 50;
  bool _autoRepath = true;

  // Read in every frame by the walker's entity and movement: inline.
  float speed() const {
    const engine::NavMeshAgent* walker = agent.get();
    return walker ? walker->speed() : _speed;
  }
  void speed(float value);
  float angularSpeed() const;
  void angularSpeed(float value);
  float acceleration() const;
  void acceleration(float value);
  float stoppingDistance() const;
  void stoppingDistance(float value);
  bool autoBraking() const;
  void autoBraking(bool value);
  float radius() const;
  void radius(float value);
  engine::ObstacleAvoidanceType obstacleAvoidanceType() const;
  void obstacleAvoidanceType(engine::ObstacleAvoidanceType value);
  int avoidancePriority() const;
  void avoidancePriority(int value);
  bool autoRepath() const;
  void autoRepath(bool value);
  bool isStopped() const;
  void isStopped(bool value);

  bool hasPath() const;
  bool isOnNavMesh() const;
  bool isPathStale() const;
  bool pathPending() const;
  engine::NavMeshPathStatus pathStatus() const;
  float remainingDistance() const;

  engine::Vector2 destination() const;
  void destination(engine::Vector2 value);
  bool SetDestination(engine::Vector2 value);
  engine::Vector2 velocity() const {
    const engine::NavMeshAgent* walker = agent.get();
    return walker ? NavMeshUtils2D::ProjectTo2D(walker->velocity()) : engine::Vector2::zero();
  }
  void velocity(engine::Vector2 value);
  // The point lies on the mesh polygon under the 3D agent or on the next one of its
  // path, so on the mesh; false says nothing.
  bool IsOverItsPolygonOrTheNext(engine::Vector2 point) const;
  // Where the 3D agent is, which may lie ahead of the walker.
  engine::Vector2 truePosition() const;
  NavMeshPath2D path() const;
  void ResetPath();
  // Jumps at once when the mesh takes the point: the walker is then at (v.x, v.y, 0).
  // When it does not, nothing moves and the result is false.
  bool Warp(engine::Vector2 v);
  // A path to the target without following it: on success fills `path` and
  // returns true; otherwise returns false and leaves `path` as it was.
  bool CalculatePath(engine::Vector2 target, NavMeshPath2D& path) const;
  // The walker is further from its 3D agent than the stuck tolerance: twice the
  // larger half size of its 2D collider's bounds, or 2 without a collider (or with
  // one that is not in the physics world). Equal is not stuck.
  bool IsStuck() const;
  float StuckTolerance() const;

  // The hidden 3D agent, none before creation.
  engine::NavMeshAgent* agent3D() const { return agent.get(); }

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool MovedByPhysics() const;
  void FollowAgent();
  // A walker that rests while its agent stands still must step again once the
  // agent is given somewhere to go or is moved: its networked components are
  // the ones that rest.
  void WakeWalker();

  engine::Ref<engine::NavMeshAgent> agent;
  // The hidden object's transform, which lives as long as the agent on it: the
  // walker follows it twice a frame without going through the agent's object.
  engine::Transform* agentTransform_ = nullptr;
  engine::Ref<engine::Rigidbody2D> rigidbody2D;
  engine::Ref<engine::Collider2D> collider2D;
  engine::NetworkIdentity* identity_ = nullptr;
};

}  // namespace kv
