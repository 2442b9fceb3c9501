#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "physics/Collider2D.h"
#include "physics/Physics2DBody.h"
#include "physics/Physics2DWorld.h"
#include "physics/ShapeOverlap.h"

// The queries of Physics2DWorld.

namespace engine {
namespace {

// Tiny query shapes still need an area for the overlap test.
constexpr float kMinQueryHalfSize = 1e-4f;
// A 3D ray whose z changes less than this runs along the 2D plane.
constexpr float kParallel = 1e-6f;
// A 3D ray whose 2D shadow is shorter than this goes (nearly) straight through the plane.
constexpr float kShortProjection = 1e-3f;

float Limit(float distance) { return std::min(distance, Physics2DWorld::kUnlimitedDistance); }

b2Transform At(Vector2 point, float angleDegrees) {
  return b2Transform(ToB2(point), b2Rot(angleDegrees * Mathf::Deg2Rad));
}

b2CircleShape QueryCircle(float radius) {
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.0f);
  return circle;
}

b2PolygonShape QueryBox(Vector2 size) {
  b2PolygonShape box;
  box.SetAsBox(std::max(std::fabs(size.x) / 2, kMinQueryHalfSize), std::max(std::fabs(size.y) / 2, kMinQueryHalfSize));
  return box;
}

b2AABB PointBox(b2Vec2 point) { return {point, point}; }

// The hit of a fixture by the segment of the input, or false.
bool Trace(b2Fixture& fixture, int32 childIndex, const b2RayCastInput& input, float length, RaycastHit2D& hit) {
  if (fixture.TestPoint(input.p1)) {
    hit.point = ToVector2(input.p1);
    return true;
  }
  b2RayCastOutput output;
  if (!fixture.RayCast(&output, input, childIndex)) return false;
  hit.fraction = output.fraction;
  hit.distance = output.fraction * length;
  hit.point = ToVector2(input.p1 + output.fraction * (input.p2 - input.p1));
  hit.normal = ToVector2(output.normal);
  return true;
}

// The nearest hits in a caller's buffer, one per collider, nearest first.
class NearestHits {
 public:
  explicit NearestHits(std::span<RaycastHit2D> slots) : slots_(slots) {}
  int count() const { return static_cast<int>(count_); }

  // Returns the fraction beyond which hits no longer matter.
  float Add(const RaycastHit2D& hit) {
    // A collider cut into pieces may be met more than once.
    if (!ReplaceFartherOfSameCollider(hit)) return Limit();
    if (count_ == slots_.size() && hit.fraction >= slots_[count_ - 1].fraction) return Limit();
    auto end = slots_.begin() + static_cast<std::ptrdiff_t>(count_);
    auto at = std::upper_bound(slots_.begin(), end, hit.fraction,
                               [](float f, const RaycastHit2D& kept) { return f < kept.fraction; });
    if (count_ < slots_.size()) ++count_;
    std::move_backward(at, slots_.begin() + static_cast<std::ptrdiff_t>(count_) - 1,
                       slots_.begin() + static_cast<std::ptrdiff_t>(count_));
    *at = hit;
    return Limit();
  }

 private:
  float Limit() const { return count_ == slots_.size() ? slots_[count_ - 1].fraction : 1.0f; }
  // False when the collider's kept hit is nearer; otherwise drops that hit.
  bool ReplaceFartherOfSameCollider(const RaycastHit2D& hit) {
    auto end = slots_.begin() + static_cast<std::ptrdiff_t>(count_);
    auto same =
        std::find_if(slots_.begin(), end, [&](const RaycastHit2D& kept) { return kept.collider == hit.collider; });
    if (same == end) return true;
    if (same->fraction <= hit.fraction) return false;
    std::move(same + 1, end, same);
    --count_;
    return true;
  }

  std::span<RaycastHit2D> slots_;
  std::size_t count_ = 0;
};

}  // namespace

// One query: the layer and trigger filters, read from the fixture, and the stamp
// that reports a collider once.
struct Physics2DWorld::Query {
  Query(Physics2DWorld& world_, LayerMask mask_)
      : broadPhase(world_.simulation_->GetContactManager().m_broadPhase),
        grid(world_.grid_),
        mask(mask_),
        hitTriggers(world_.queriesHitTriggers_),
        stamp(++world_.queryStamp_) {}

  bool Wanted(const b2Fixture& fixture) const {
    return (mask.value & LayerBitOf(fixture)) != 0 && (hitTriggers || !fixture.IsSensor());
  }
  // False when the collider was reported already.
  bool Report(Collider2D& collider) const { return std::exchange(collider.queryStamp_, stamp) != stamp; }

  // visit(collider, fixture, childIndex) for each fixture whose box meets `box`;
  // false from visit stops.
  template <class Visit>
  void Within(const b2AABB& box, Visit&& visit) const {
    grid.Query(box, [&](b2Fixture& fixture) { return !Wanted(fixture) || visit(ColliderOf(fixture), fixture, 0); });
  }

  // visit(collider, fixture, childIndex, input) for each fixture whose box the
  // segment meets; visit returns the fraction of the segment still of interest.
  template <class Visit>
  void Along(b2Vec2 from, b2Vec2 to, Visit&& visit) const {
    struct Callback {
      const Query& query;
      Visit& visit;
      float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto& proxy = *static_cast<b2FixtureProxy*>(query.broadPhase.GetUserData(proxyId));
        if (!query.Wanted(*proxy.fixture)) return input.maxFraction;
        return visit(ColliderOf(*proxy.fixture), *proxy.fixture, proxy.childIndex, input);
      }
    } callback{*this, visit};
    b2RayCastInput input;
    input.p1 = from;
    input.p2 = to;
    input.maxFraction = 1;
    broadPhase.RayCast(&callback, input);
  }

  // found(collider) for each collider overlapping the shape; false from found stops.
  template <class Found>
  void Overlapping(const b2Shape& shape, const b2Transform& at, Found&& found) const {
    b2AABB box;
    shape.ComputeAABB(&box, at, 0);
    Within(box, [&](Collider2D& collider, b2Fixture& fixture, int32 childIndex) {
      if (!ShapesOverlap(shape, 0, at, *fixture.GetShape(), childIndex, fixture.GetBody()->GetTransform()) ||
          !Report(collider))
        return true;
      return found(collider);
    });
  }

  const b2BroadPhase& broadPhase;  // for rays
  QueryGrid& grid;                 // for areas and points
  LayerMask mask;
  bool hitTriggers;
  std::uint64_t stamp;
};

int Physics2DWorld::OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results, LayerMask layerMask) {
  std::size_t count = 0;
  if (results.empty() || !point.IsFinite() || !std::isfinite(radius)) return 0;
  Query(*this, layerMask).Overlapping(QueryCircle(radius), At(point, 0), [&](Collider2D& found) {
    results[count++] = &found;
    return count < results.size();
  });
  return static_cast<int>(count);
}

std::vector<Collider2D*> Physics2DWorld::OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask) {
  std::vector<Collider2D*> found;
  if (!point.IsFinite() || !std::isfinite(radius)) return found;
  Query(*this, layerMask).Overlapping(QueryCircle(radius), At(point, 0), [&](Collider2D& collider) {
    found.push_back(&collider);
    return true;
  });
  return found;
}

int Physics2DWorld::OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                               LayerMask layerMask) {
  std::size_t count = 0;
  if (results.empty() || !point.IsFinite() || !size.IsFinite() || !std::isfinite(angle)) return 0;
  Query(*this, layerMask).Overlapping(QueryBox(size), At(point, angle), [&](Collider2D& found) {
    results[count++] = &found;
    return count < results.size();
  });
  return static_cast<int>(count);
}

std::vector<Collider2D*> Physics2DWorld::OverlapBoxAll(Vector2 point, Vector2 size, float angle, LayerMask layerMask) {
  std::vector<Collider2D*> found;
  if (!point.IsFinite() || !size.IsFinite() || !std::isfinite(angle)) return found;
  Query(*this, layerMask).Overlapping(QueryBox(size), At(point, angle), [&](Collider2D& collider) {
    found.push_back(&collider);
    return true;
  });
  return found;
}

template <class Keep>
void Physics2DWorld::CastRay(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask, Keep&& keep) {
  if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(distance)) return;
  Query query(*this, layerMask);
  Vector2 unit = direction.normalized();
  float length = Limit(distance);
  b2Vec2 from = ToB2(origin);
  b2Vec2 to = ToB2(origin + unit * length);
  if (unit == Vector2::zero() || !(length > 0) || from == to) {
    // No way to go: what the ray starts in.
    query.Within(PointBox(from), [&](Collider2D& collider, b2Fixture& fixture, int32) {
      if (fixture.TestPoint(from)) keep(RaycastHit2D{&collider, origin, {}, 0, 0});
      return true;
    });
    return;
  }
  query.Along(from, to,
              [&](Collider2D& collider, b2Fixture& fixture, int32 childIndex, const b2RayCastInput& input) {
                RaycastHit2D hit{&collider, {}, {}, 0, 0};
                if (!Trace(fixture, childIndex, input, length, hit)) return input.maxFraction;
                return keep(hit);
              });
}

int Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                            LayerMask layerMask) {
  if (results.empty()) return 0;
  NearestHits hits(results);
  CastRay(origin, direction, distance, layerMask, [&](const RaycastHit2D& hit) { return hits.Add(hit); });
  return hits.count();
}

RaycastHit2D Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
  RaycastHit2D nearest;
  CastRay(origin, direction, distance, layerMask, [&](const RaycastHit2D& hit) {
    if (!nearest || hit.fraction < nearest.fraction) nearest = hit;
    return nearest.fraction;
  });
  return nearest;
}

RaycastHit2D Physics2DWorld::GetRayIntersection(const Ray& ray, float distance, LayerMask layerMask) {
  Vector3 direction = ray.direction.normalized();
  if (!ray.origin.IsFinite() || !direction.IsFinite() || std::isnan(distance)) return {};
  if (std::fabs(direction.z) < kParallel) return Raycast(ray.origin, direction, distance, layerMask);
  float length = Limit(distance);
  if (!(length >= 0)) return {};
  RaycastHit2D nearest;
  // Where the ray crosses the collider's plane, if that lies inside it and nearer.
  auto cross = [&](Collider2D& collider, b2Fixture& fixture) {
    float along = (collider.body_->z - ray.origin.z) / direction.z;
    if (along < 0 || along > length || (nearest && along >= nearest.distance)) return;
    Vector3 at = ray.origin + direction * along;
    if (!fixture.TestPoint({at.x, at.y})) return;
    nearest = {&collider, {at.x, at.y}, {}, along, length > 0 ? along / length : 0};
  };
  Query query(*this, layerMask);
  b2Vec2 from = ToB2(ray.origin), to = ToB2(ray.GetPoint(length));
  if (b2Distance(from, to) < kShortProjection) {
    query.Within({b2Min(from, to), b2Max(from, to)}, [&](Collider2D& collider, b2Fixture& fixture, int32) {
      cross(collider, fixture);
      return true;
    });
  } else {
    query.Along(from, to, [&](Collider2D& collider, b2Fixture& fixture, int32, const b2RayCastInput& input) {
      cross(collider, fixture);
      return nearest ? nearest.fraction : input.maxFraction;
    });
  }
  return nearest;
}

}  // namespace engine
