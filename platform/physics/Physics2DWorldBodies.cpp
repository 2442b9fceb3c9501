/*
 * Brings Box2D bodies and fixtures, the query grid and the trigger list up to date as colliders
 * and rigid bodies enter, change and leave. An object without a rigid body has its fixtures on a
 * shared static host, with its pose baked into them; one with a rigid body has a Box2D body of its
 * own. Both Adds find or make the object's record through BodyOf and Sync it before building on
 * it, and both Removes end in ReleaseIfUnused. Switching between host and own body goes through
 * Rehome, which rebuilds the fixtures.
 */
#include "physics/Physics2DWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "physics/Collider2D.h"
#include "physics/Physics2DBody.h"
#include "physics/Rigidbody2D.h"

// The bodies, fixtures and bounds of the colliders and rigid bodies as they enter,
// change and leave the world.
namespace engine {
namespace {

constexpr float kDensity = 1;
constexpr float kFriction = 0.4f;  // the engine's default material
// Box2D merges points closer than this and needs some area to compute a mass.
constexpr float kWeldDistanceSquared = 0.25f * b2_linearSlop * b2_linearSlop;
constexpr float kMinPolygonArea = 1e-6f;

// Child 0 is the whole shape, since circles and polygons have just one child. For polygons Box2D
// adds its skin radius to the box.
b2AABB BoxOf(const b2Fixture& fixture) {
  b2AABB box;
  fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), 0);
  return box;
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: break;
  }
  return b2_staticBody;
}

}  // namespace

// Turns the pieces of a collider into fixtures, refusing those Box2D cannot take.
class Physics2DWorld::FixtureBuilder final : public ColliderShapeSink {
 public:
  // `place` carries the pieces into the body's coordinates: the object's pose on a
  // host, nothing on a body of its own.
  FixtureBuilder(b2Body& body, const b2Transform& place, Collider2D& collider, QueryGrid& grid)
      : body_(body), place_(place), collider_(collider), grid_(grid) {}
  // Stays true once a piece is refused, though the collider's other pieces still become fixtures.
  bool refused() const { return refused_; }

  void Circle(Vector2 center, float radius) override {
    if (!center.IsFinite() || !std::isfinite(radius) || radius < 0) {
      refused_ = true;
      return;
    }
    b2CircleShape shape;
    // The placement only turns and shifts, so the radius needs no conversion.
    shape.m_p = b2Mul(place_, ToB2(center));
    shape.m_radius = radius;
    Create(shape);
  }

  void ConvexPolygon(std::span<const Vector2> points) override {
    std::array<b2Vec2, kMaxPolygonPoints> kept;
    std::size_t count = 0;
    // Tested before the loop, because more points would overrun the fixed array.
    bool valid = points.size() <= kMaxPolygonPoints;
    for (std::size_t i = 0; valid && i < points.size(); ++i) {
      valid = points[i].IsFinite();
      b2Vec2 p = b2Mul(place_, ToB2(points[i]));
      // Measured after placement, on the very numbers Box2D will get. A point too close to one
      // already kept is dropped, not averaged with it.
      bool weld = std::any_of(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count),
                              [&](b2Vec2 q) { return b2DistanceSquared(p, q) < kWeldDistanceSquared; });
      if (!weld) kept[count++] = p;
    }
    // Twice the signed area: a unit square sums to 2, so its area is 1. The sign depends on the
    // winding, hence the absolute value below.
    float twiceArea = 0;
    for (std::size_t i = 0; i < count; ++i) twiceArea += b2Cross(kept[i], kept[(i + 1) % count]);
    // A triangle 1 long and 0.000001 high keeps three separate points, but its area of 0.0000005
    // is under the limit.
    if (!valid || count < 3 || std::fabs(twiceArea) / 2 < kMinPolygonArea) {
      refused_ = true;
      return;
    }
    b2PolygonShape shape;
    shape.Set(kept.data(), static_cast<int32>(count));
    Create(shape);
  }

 private:
  void Create(const b2Shape& shape) {
    b2FixtureDef definition;
    definition.shape = &shape;
    definition.density = kDensity;
    definition.friction = kFriction;
    definition.isSensor = collider_.isTrigger();
    definition.filter = LayerFilter(collider_.sceneObject().layer());
    // A bare address: the fixtures must be destroyed before the collider goes, as Remove does.
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider_);
    b2Fixture& fixture = *body_.CreateFixture(&definition);
    collider_.pieces_.push_back({&fixture, grid_.Add(fixture, BoxOf(fixture))});
  }

  b2Body& body_;
  // Held by reference, so the transform must outlive the builder.
  const b2Transform& place_;
  Collider2D& collider_;
  QueryGrid& grid_;
  bool refused_ = false;
};


// The search starts at the object itself and goes up. A rigid body without a body_ is not in the
// world and is passed over, so one further up can still be found.
Rigidbody2D* Physics2DWorld::FindAttachedRigidbody(SceneObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& component : t->sceneObject().components())
      if (auto* body = dynamic_cast<Rigidbody2D*>(component.get()); body && body->body_) return body;
  return nullptr;
}

// All components of an object share one record, found through whichever of them has already
// entered. A new record starts on a host, even when it is for a rigid body; Add then moves it to
// its own body.
Physics2DBody& Physics2DWorld::BodyOf(SceneObject& object) {
  for (const auto& component : object.components()) {
    if (auto* collider = dynamic_cast<Collider2D*>(component.get()); collider && collider->body_)
      return *collider->body_;
    if (auto* rigidbody = dynamic_cast<Rigidbody2D*>(component.get()); rigidbody && rigidbody->body_)
      return *rigidbody->body_;
  }
  auto body = std::make_unique<Physics2DBody>();
  body->object = &object;
  body->host = TakeHost();
  body->body = hosts_[static_cast<std::size_t>(body->host)].body;
  // The slot indexes bodies_ and poseWatches_ alike, so both must grow and shrink together.
  body->slot = bodies_.size();
  bodies_.push_back(std::move(body));
  poseWatches_.push_back({&object.transform(), 0});
  return *bodies_.back();
}

// May destroy the record, so callers must not touch it afterwards.
void Physics2DWorld::ReleaseIfUnused(Physics2DBody& body) {
  if (!body.colliders.empty() || body.rigidbody) return;
  if (body.host >= 0) LeaveHost(body);
  else simulation_->DestroyBody(body.body);
  // The last body takes the place: the order of bodies means nothing.
  const std::size_t slot = body.slot;
  if (slot + 1 != bodies_.size()) {
    // This assignment destroys the released record, which is why its slot was copied first.
    // Releasing slot 0 of three puts the third record in slot 0 and leaves two.
    bodies_[slot] = std::move(bodies_.back());
    bodies_[slot]->slot = slot;
    poseWatches_[slot] = poseWatches_.back();
  }
  bodies_.pop_back();
  poseWatches_.pop_back();
}

// Tries the remembered host first, then searches from the start, and makes a new one only when all
// are full: the first 64 objects share host 0 and the 65th opens host 1. Emptied hosts stay in the
// list, so the indexes kept in the records remain valid.
int Physics2DWorld::TakeHost() {
  constexpr int kObjectsPerHost = 64;
  const auto open = [&](int i) { return hosts_[static_cast<std::size_t>(i)].objects < kObjectsPerHost; };
  if (openHost_ >= static_cast<int>(hosts_.size()) || !open(openHost_)) {
    openHost_ = 0;
    while (openHost_ < static_cast<int>(hosts_.size()) && !open(openHost_)) ++openHost_;
    if (openHost_ == static_cast<int>(hosts_.size())) {
      b2BodyDef definition;
      definition.type = b2_staticBody;
      hosts_.push_back({simulation_->CreateBody(&definition), 0});
    }
  }
  ++hosts_[static_cast<std::size_t>(openHost_)].objects;
  return openHost_;
}

void Physics2DWorld::LeaveHost(Physics2DBody& body) {
  --hosts_[static_cast<std::size_t>(body.host)].objects;
  // This host now has room, so the next object can take it without a search.
  openHost_ = body.host;
  body.host = -1;
}

// The old fixtures go first, while the record still names the body that owns them. Body and host
// must both be set before the rebuild, as BuildFixtures reads both to place the pieces.
void Physics2DWorld::Rehome(Physics2DBody& body, b2Body& target, int host) {
  for (Collider2D* collider : body.colliders) DestroyFixtures(*collider);
  if (body.host >= 0) LeaveHost(body);
  body.body = &target;
  body.host = host;
  for (Collider2D* collider : body.colliders) {
    BuildFixtures(*collider);
    UpdateBounds(*collider);
  }
}

// Uses the record's last synced pose, so Sync must come first. The body starts static;
// ApplyBodyType gives it its real type.
void Physics2DWorld::MoveToOwnBody(Physics2DBody& body) {
  b2BodyDef definition;
  definition.type = b2_staticBody;
  definition.position = ToB2(body.position);
  definition.angle = body.angle * Mathf::Deg2Rad;
  b2Body& own = *simulation_->CreateBody(&definition);
  Rehome(body, own, -1);
  body.simulatedPosition = own.GetPosition();
  body.simulatedAngle = own.GetAngle();
}

void Physics2DWorld::MoveToHost(Physics2DBody& body) {
  // Kept because Rehome overwrites the pointer. The body is destroyed last, after its fixtures
  // have left both it and the grid.
  b2Body& own = *body.body;
  const int host = TakeHost();
  Rehome(body, *hosts_[static_cast<std::size_t>(host)].body, host);
  simulation_->DestroyBody(&own);
}

void Physics2DWorld::ApplyBodyType(Physics2DBody& body) {
  Rigidbody2D* rigidbody = body.rigidbody;
  body.body->SetType(rigidbody ? ToB2(rigidbody->bodyType_) : b2_staticBody);
  body.body->SetFixedRotation(rigidbody && rigidbody->freezeRotation_);
}

void Physics2DWorld::Add(Collider2D& collider) {
  Physics2DBody& body = BodyOf(collider.sceneObject());
  Sync(body);
  // Set before BuildFixtures, which finds the record through it.
  collider.body_ = &body;
  body.colliders.push_back(&collider);
  collider.attachedRigidbody_ = FindAttachedRigidbody(collider.sceneObject());
  BuildFixtures(collider);
  UpdateBounds(collider);
  if (collider.isTrigger_) triggers_.push_back(&collider);
}

void Physics2DWorld::Remove(Collider2D& collider) {
  contacts_.EndAll(collider);  // while the collider is still whole
  if (!collider.body_) return;
  std::erase(triggers_, &collider);
  DestroyFixtures(collider);
  // Taken before the pointer is cleared, for the release at the end.
  Physics2DBody& body = *collider.body_;
  std::erase(body.colliders, &collider);
  collider.body_ = nullptr;
  collider.attachedRigidbody_ = nullptr;
  ReleaseIfUnused(body);
}

void Physics2DWorld::Rebuild(Collider2D& collider) {
  if (!collider.body_) return;
  DestroyFixtures(collider);
  BuildFixtures(collider);
  UpdateBounds(collider);
  // Erased first whatever the old setting was, so a trigger is listed once and a former trigger
  // not at all.
  std::erase(triggers_, &collider);
  if (collider.isTrigger_) triggers_.push_back(&collider);
}

void Physics2DWorld::Relayer(Collider2D& collider) {
  const b2Filter filter = LayerFilter(collider.sceneObject().layer());
  // Box2D rechecks the fixture's contacts when its filter data is set, so no rebuild is needed.
  for (const Collider2D::Piece& piece : collider.pieces_) piece.fixture->SetFilterData(filter);
}

void Physics2DWorld::Add(Rigidbody2D& rigidbody) {
  Physics2DBody& body = BodyOf(rigidbody.sceneObject());
  Sync(body);
  if (body.host >= 0) MoveToOwnBody(body);
  body.rigidbody = &rigidbody;
  rigidbody.body_ = &body;
  driven_.push_back(&body);
  ApplyBodyType(body);
  // Must follow ApplyBodyType, because Box2D ignores a velocity set on a static body.
  body.body->SetLinearVelocity(ToB2(rigidbody.velocity_));
  // Must follow the setting of body_, without which FindAttachedRigidbody would pass this rigid
  // body over.
  Reattach(rigidbody.sceneObject());
}

void Physics2DWorld::Remove(Rigidbody2D& rigidbody) {
  Physics2DBody& body = *rigidbody.body_;
  // Read before ApplyBodyType makes the body static, which zeroes its velocity. The next Add gives
  // it back.
  rigidbody.velocity_ = ToVector2(body.body->GetLinearVelocity());
  rigidbody.pendingMove_.reset();
  body.velocityAfterMove.reset();
  body.rigidbody = nullptr;
  rigidbody.body_ = nullptr;
  std::erase(driven_, &body);
  ApplyBodyType(body);
  Reattach(rigidbody.sceneObject());
  // Without colliders there is nothing to host, and ReleaseIfUnused destroys the body directly.
  if (!body.colliders.empty()) MoveToHost(body);
  ReleaseIfUnused(body);
}

void Physics2DWorld::Reattach(SceneObject& root) {
  for (const auto& body : bodies_)
    for (Collider2D* collider : body->colliders) {
      if (!collider->transform().IsChildOf(root.transform())) continue;
      Rigidbody2D* attached = FindAttachedRigidbody(collider->sceneObject());
      // A collider with a nearer rigid body between it and the root keeps that one.
      if (attached == collider->attachedRigidbody_) continue;
      collider->attachedRigidbody_ = attached;
      // Makes Box2D ask the contact filter again about pairs accepted or refused under the old
      // attachment.
      for (const Collider2D::Piece& piece : collider->pieces_) piece.fixture->Refilter();
    }
}

void Physics2DWorld::BuildFixtures(Collider2D& collider) {
  Physics2DBody& body = *collider.body_;
  // On a host at position (3, 4) turned 90 degrees, the local point (1, 0) is stored as (3, 5), so
  // the fixtures hold for that pose only. On a body of its own it stays (1, 0) and the body
  // carries the pose.
  const b2Transform place = body.host >= 0 ? b2Transform(ToB2(body.position), b2Rot(body.angle * Mathf::Deg2Rad))
                                           : b2Transform(b2Vec2_zero, b2Rot(0));
  FixtureBuilder builder(*body.body, place, collider, grid_);
  collider.BuildShape(body.scale, builder);
  if (builder.refused() && !collider.refusedShapeLogged_) {
    // Warns once per collider, however often it is rebuilt.
    collider.refusedShapeLogged_ = true;
    Log::Warning("a collider on \"{}\" has a shape too small or malformed to collide; that part touches nothing",
                 collider.name());
  }
}

void Physics2DWorld::DestroyFixtures(Collider2D& collider) {
  for (const Collider2D::Piece& piece : collider.pieces_) {
    grid_.Remove(piece.gridEntry);
    collider.body_->body->DestroyFixture(piece.fixture);
  }
  // Leaves no pointers to dead fixtures, and makes a second call harmless.
  collider.pieces_.clear();
}

void Physics2DWorld::UpdateBounds(Collider2D& collider) {
  const b2Transform& at = collider.body_->body->GetTransform();
  // With no pieces, the bounds are this single point. Otherwise the first piece replaces it, so
  // that a circle of radius 0.5 at (2, 1) gives (1.5, 0.5) to (2.5, 1.5) and is not stretched to
  // the body's origin.
  b2Vec2 low = at.p, high = at.p;
  bool first = true;
  auto include = [&](b2Vec2 p, float radius) {
    b2Vec2 r(radius, radius);
    low = first ? p - r : b2Min(low, p - r);
    high = first ? p + r : b2Max(high, p + r);
    first = false;
  };
  for (const Collider2D::Piece& piece : collider.pieces_) {
    grid_.Move(piece.gridEntry, BoxOf(*piece.fixture));
    const b2Shape& shape = *piece.fixture->GetShape();
    if (shape.GetType() == b2Shape::e_circle) {
      const auto& circle = static_cast<const b2CircleShape&>(shape);
      include(b2Mul(at, circle.m_p), circle.m_radius);
    } else {
      const auto& polygon = static_cast<const b2PolygonShape&>(shape);
      // Radius 0 leaves out the polygon's skin, which the grid's box includes.
      for (int32 i = 0; i < polygon.m_count; ++i) include(b2Mul(at, polygon.m_vertices[i]), 0);
    }
  }
  collider.boundsMin_ = ToVector2(low);
  collider.boundsMax_ = ToVector2(high);
}

}  // namespace engine
