#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/scene/Layers.h"
#include "engine/math/Vector2.h"
#include "engine/scene/WorldSystem.h"
#include "physics/QueryGrid.h"
#include "physics/Ray.h"
#include "physics/RaycastHit2D.h"
#include "physics/TriggerContacts.h"

class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;
class World;
struct Physics2DBody;

// The 2D physics of one world (world.Get<Physics2DWorld>()), on Box2D.
//
// Each fixed step, after the components' fixed step: the transforms of the
// objects with colliders or rigid bodies are given to the simulation, the
// simulation steps, the rigid bodies' poses go back to their transforms, and the
// trigger contacts are delivered (TriggerEnter on the first step two colliders
// overlap, TriggerStay on every later step, TriggerExit on the first step they no
// longer do, or at once when one of them is disabled, deactivated or destroyed).
//
// Contact rule: every overlapping pair of colliders of which at least one is a
// trigger is reported, whatever their bodies are (static and kinematic ones
// included), except two colliders of one object or of one rigid body. The steps
// go to every component of the collider's object, enabled or not (so that one
// can switch itself on in response), and of its rigid body's object.
//
// Queries see the colliders as the last fixed step (or SyncTransforms) placed
// them, on their objects' current layers; they include triggers unless
// queriesHitTriggers is off, never see disabled colliders or inactive objects,
// report each collider once, and allocate nothing when given a buffer. A ray that
// starts inside a collider meets it at distance 0.
class Physics2DWorld final : public WorldSystem {
 public:
  // The length of a ray given no limit: far beyond any scene, short enough for
  // single precision to keep hit points exact.
  static constexpr float kUnlimitedDistance = 100000;

  explicit Physics2DWorld(World& world);
  ~Physics2DWorld() override;
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  void FixedStep() override;
  // Gives the current transforms to the simulation now, for queries that must see
  // a move made since the last fixed step.
  void SyncTransforms();

  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void queriesHitTriggers(bool value) { queriesHitTriggers_ = value; }

  // Colliders overlapping the circle or box (angle in degrees), in no particular
  // order, as many as fit; returns how many were written.
  int OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results, LayerMask layerMask);
  std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask);
  int OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results, LayerMask layerMask);
  std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle, LayerMask layerMask);
  // The colliders met by the ray within the distance, nearest first, one hit each,
  // as many as fit (the farther ones are dropped); returns how many were written.
  int Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
              LayerMask layerMask);
  // The nearest hit, or the empty hit.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask);
  // The collider whose plane (z of its object) the 3D ray crosses first within the
  // distance at a point inside it; the hit's distance is along the 3D ray. A ray
  // parallel to the plane is cast as a 2D ray.
  RaycastHit2D GetRayIntersection(const Ray& ray, float distance, LayerMask layerMask);

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  class FixtureBuilder;
  struct Query;
  template <class Keep>
  void CastRay(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask, Keep&& keep);

  // Called by the components as they enter and leave the world or change.
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Rebuild(Collider2D& collider);
  // The collider's object changed layer.
  void Relayer(Collider2D& collider);
  void Add(Rigidbody2D& rigidbody);
  void Remove(Rigidbody2D& rigidbody);
  void ApplyBodyType(Physics2DBody& body);

  // The nearest rigid body in the world on the object or an ancestor.
  static Rigidbody2D* FindAttachedRigidbody(SceneObject& object);
  Physics2DBody& BodyOf(SceneObject& object);
  void ReleaseIfUnused(Physics2DBody& body);
  // A body of its own for an object that got a rigid body, and back onto a host
  // when it lost it; the fixtures move along.
  void MoveToOwnBody(Physics2DBody& body);
  void MoveToHost(Physics2DBody& body);
  int TakeHost();
  void LeaveHost(Physics2DBody& body);
  void Rehome(Physics2DBody& body, b2Body& target, int host);
  void Sync(Physics2DBody& body);
  void BuildFixtures(Collider2D& collider);
  void DestroyFixtures(Collider2D& collider);
  void UpdateBounds(Collider2D& collider);
  // After a rigid body came or went: the colliders below it find their body again.
  void Reattach(SceneObject& root);
  void ApplyMoves(float step);
  void WriteBack();
  void DetectTriggers();

  World& world_;
  std::unique_ptr<b2World> simulation_;
  class ContactFilter;
  std::unique_ptr<ContactFilter> filter_;
  std::vector<std::unique_ptr<Physics2DBody>> bodies_;
  // Beside each body, in the same place: its transform and that transform's
  // change version when last given to the simulation. Kept apart from the bodies
  // so that a sync over resting bodies reads one transform each and no body.
  struct PoseWatch {
    const Transform* transform;
    std::uint64_t version;
  };
  std::vector<PoseWatch> poseWatches_;
  // The bodies with a rigid body, the only ones the simulation may move: the
  // colliders alone (the ground, the drops) are never walked for moves.
  std::vector<Physics2DBody*> driven_;
  // The shared static bodies of the objects without a rigid body, each with the
  // number of objects on it. A few objects each, so that removing a fixture
  // (Box2D searches the body's list) stays short.
  struct Host {
    b2Body* body;
    int objects;
  };
  std::vector<Host> hosts_;
  int openHost_ = 0;  // the first one to try for a new object
  std::vector<Collider2D*> triggers_;
  TriggerContacts contacts_;
  QueryGrid grid_;
  bool queriesHitTriggers_ = true;
  std::uint64_t queryStamp_ = 0;
};

}  // namespace engine
