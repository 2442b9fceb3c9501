/*
 * Runs the simulation in fixed steps and keeps scene transforms and Box2D bodies in agreement.
 * Moves made by the game go in first, the step runs, and the results are written back before
 * triggers are tested. bodies_ and poseWatches_ run in parallel, indexed by a body's slot. The
 * stored change version and pose are what tell a move by the game from one the simulation made
 * itself.
 */
#include "physics/Physics2DWorld.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "physics/Collider2D.h"
#include "physics/Physics2DBody.h"
#include "physics/Rigidbody2D.h"
#include "physics/ShapeOverlap.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

struct Pose {
  Vector2 position;
  float z;
  float angle;  // degrees about z
  Vector2 scale;
  bool IsFinite() const {
    return position.IsFinite() && std::isfinite(z) && std::isfinite(angle) && scale.IsFinite();
  }
};

Pose ReadPose(const Transform& transform) {
  Vector3 position = transform.position();
  Vector3 scale = transform.lossyScale();
  return {{position.x, position.y}, position.z, transform.rotation().eulerAngles().z, {scale.x, scale.y}};
}

// Colliders moved by one rigid body share its address, even across child objects; without one,
// those on the same object share the object's. Equal addresses mean no contact between the two.
const void* GroupOf(const Collider2D& collider) {
  if (collider.attachedRigidbody()) return collider.attachedRigidbody();
  return &collider.sceneObject();
}

}  // namespace

// Solid contacts: never for triggers (their contacts are found apart) nor within
// one object or rigid body.
class Physics2DWorld::ContactFilter final : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    return GroupOf(ColliderOf(*a)) != GroupOf(ColliderOf(*b));
  }
};

Physics2DWorld::Physics2DWorld(World& world)
    : world_(world), simulation_(std::make_unique<b2World>(b2Vec2(0, 0))), filter_(std::make_unique<ContactFilter>()) {
  // Box2D keeps just the raw pointer, so filter_ must live as long as the simulation uses it.
  simulation_->SetContactFilter(filter_.get());
}

Physics2DWorld::~Physics2DWorld() {
  // The world's objects go first, so nothing should be left; if something is, it
  // must not keep pointers into the simulation.
  for (const auto& body : bodies_) {
    for (Collider2D* collider : body->colliders) {
      // A null body_ also turns the collider's later OnDisable, layer and shape calls into no-ops.
      collider->body_ = nullptr;
      collider->pieces_.clear();
    }
    if (body->rigidbody) body->rigidbody->body_ = nullptr;
  }
}

// The order matters: syncing first lets ApplyMoves measure from the pose the game last set, and
// contacts are delivered once transforms are written back and the loops over driven_ and triggers_
// are done.
void Physics2DWorld::FixedStep() {
  float step = world_.time().fixedDeltaTime;
  SyncTransforms();
  ApplyMoves(step);
  simulation_->Step(step, kVelocityIterations, kPositionIterations);
  WriteBack();
  DetectTriggers();
  contacts_.Deliver();
}

void Physics2DWorld::SyncTransforms() {
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (poseWatches_[i].transform->changeVersion() != poseWatches_[i].version) Sync(*bodies_[i]);
}

void Physics2DWorld::Sync(Physics2DBody& body) {
  PoseWatch& watch = poseWatches_[body.slot];
  const std::uint64_t version = watch.transform->changeVersion();
  if (version == watch.version) return;
  // Recorded before the pose is checked, so a non-finite pose is read once and not again until the
  // transform changes.
  watch.version = version;
  const Transform& transform = *watch.transform;
  Pose pose = ReadPose(transform);
  if (!pose.IsFinite()) return;  // keeps the last good pose rather than poisoning the simulation
  // Set ahead of the early return, so a change of depth alone still reaches bounds().
  body.z = pose.z;
  bool scaled = !Vector2::Identical(pose.scale, body.scale);
  bool moved = !Vector2::Identical(pose.position, body.position) || pose.angle != body.angle;
  if (!scaled && !moved) return;
  body.position = pose.position;
  body.angle = pose.angle;
  body.scale = pose.scale;
  const bool hosted = body.host >= 0;
  if (moved && !hosted) {
    body.body->SetTransform(ToB2(pose.position), pose.angle * Mathf::Deg2Rad);
    // Kept in step with the body, or WriteBack would take this move for one by the simulation.
    body.simulatedPosition = body.body->GetPosition();
    body.simulatedAngle = body.body->GetAngle();
  }
  // Hosted fixtures are in world coordinates, so a move alone means making them anew; fixtures on
  // a body of their own move with it and are remade only for a new scale.
  const bool remake = scaled || (moved && hosted);
  for (Collider2D* collider : body.colliders) {
    if (remake) {
      DestroyFixtures(*collider);
      BuildFixtures(*collider);
    }
    UpdateBounds(*collider);
  }
}

void Physics2DWorld::ApplyMoves(float step) {
  for (Physics2DBody* body : driven_) {
    Rigidbody2D* rigidbody = body->rigidbody;
    if (!rigidbody || !rigidbody->pendingMove_) continue;
    b2Vec2 target = ToB2(*rigidbody->pendingMove_);
    // Cleared before the check, so a non-finite target is dropped and not retried each step.
    rigidbody->pendingMove_.reset();
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) continue;
    // Velocity does not move a static body, so its transform is set and synced at once.
    if (body->body->GetType() == b2_staticBody) {
      Transform& transform = body->object->transform();
      transform.position({target.x, target.y, transform.position().z});
      Sync(*body);
      continue;
    }
    body->velocityAfterMove = body->body->GetLinearVelocity();
    // The velocity that covers the distance in one step: 1 unit at a step of 0.02 gives 50 units
    // per second. Contacts, damping or Box2D's limit on movement per step can leave the body short
    // of the target.
    body->body->SetLinearVelocity((1 / step) * (target - body->body->GetPosition()));
  }
}

void Physics2DWorld::WriteBack() {
  for (Physics2DBody* body : driven_) {
    if (body->body->GetType() == b2_staticBody) continue;
    if (body->velocityAfterMove) {
      // Puts back the velocity from before the move, so the move adds no momentum; what contacts
      // did to the linear velocity in this step is discarded too.
      body->body->SetLinearVelocity(*body->velocityAfterMove);
      body->velocityAfterMove.reset();
    }
    b2Vec2 position = body->body->GetPosition();
    float angle = body->body->GetAngle();
    // Exact comparison is enough: a sleeping body keeps the same numbers, and its transform is
    // left untouched.
    bool moved = position != body->simulatedPosition;
    bool turned = angle != body->simulatedAngle;
    if (!moved && !turned) continue;
    body->simulatedPosition = position;
    body->simulatedAngle = angle;
    Transform& transform = body->object->transform();
    if (moved) transform.position({position.x, position.y, body->z});
    if (turned) {
      // Only z comes from the simulation; the object's own x and y tilt is kept.
      Vector3 euler = transform.rotation().eulerAngles();
      transform.rotation(Quaternion::Euler(euler.x, euler.y, angle * Mathf::Rad2Deg));
    }
    // What the transform now reads, so that the next sync sees no move by the game.
    Pose pose = ReadPose(transform);
    poseWatches_[body->slot].version = transform.changeVersion();
    body->position = pose.position;
    // The angle read back can differ from the one written, since 370 degrees and 10 are the same
    // rotation; storing the written one could look like a move by the game.
    body->angle = pose.angle;
    for (Collider2D* collider : body->colliders) UpdateBounds(*collider);
  }
}

// Asks the broad phase for fixtures near each piece of a trigger, then tests the actual shapes,
// since overlapping boxes do not prove contact. Two triggers can find each other, and a collider
// can have several pieces, so Touch may get the same pair more than once in a pass.
void Physics2DWorld::DetectTriggers() {
  contacts_.BeginPass();
  const b2BroadPhase& broadPhase = simulation_->GetContactManager().m_broadPhase;
  struct Candidates {
    const b2BroadPhase& broadPhase;
    TriggerContacts& contacts;
    Collider2D& trigger;
    b2Fixture& fixture;
    bool QueryCallback(int32 proxyId) {
      auto& proxy = *static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
      Collider2D& other = ColliderOf(*proxy.fixture);
      if (&other == &trigger || GroupOf(other) == GroupOf(trigger)) return true;
      if (ShapesOverlap(*fixture.GetShape(), 0, fixture.GetBody()->GetTransform(), *proxy.fixture->GetShape(),
                        proxy.childIndex, proxy.fixture->GetBody()->GetTransform()))
        contacts.Touch(trigger, other);
      // True continues the query; false would end it at this candidate.
      return true;
    }
  };
  for (Collider2D* trigger : triggers_)
    for (const Collider2D::Piece& piece : trigger->pieces_) {
      Candidates candidates{broadPhase, contacts_, *trigger, *piece.fixture};
      // Circles and convex polygons have a single child shape, hence index 0.
      broadPhase.Query(&candidates, piece.fixture->GetAABB(0));
    }
}

}  // namespace engine
