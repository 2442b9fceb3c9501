#include <array>
#include <utility>
#include <vector>

#include "core/support/Extensions.h"
#include "core/support/Utils.h"
#include "engine/scene/SceneObject.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"

namespace kv {
namespace {

using engine::Bounds;
using engine::LayerMask;
using engine::RaycastHit2D;
using engine::SceneObject;
using engine::Vector2;

constexpr std::size_t kLineOfSightHits = 250;

// Reused by every line-of-sight test, so that it allocates nothing.
std::array<RaycastHit2D, kLineOfSightHits> raycastnonaloc;
// 0 until first read.
LayerMask _layerCombat;

bool Overlap2D(const Bounds& a, const Bounds& b) {
  engine::Vector3 aMin = a.min(), aMax = a.max(), bMin = b.min(), bMax = b.max();
  return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y;
}

// Puts an object and every object below it, active or not, on "Ignore Raycast"
// for as long as it lives, then back on their own layers.
class IgnoredByRaycasts {
 public:
  explicit IgnoredByRaycasts(SceneObject& root) {
    Record(root);
    for (auto& [object, layer] : layers_) object->layer(engine::Layers::kIgnoreRaycast);
  }
  ~IgnoredByRaycasts() {
    for (auto& [object, layer] : layers_) object->layer(layer);
  }
  IgnoredByRaycasts(const IgnoredByRaycasts&) = delete;
  IgnoredByRaycasts& operator=(const IgnoredByRaycasts&) = delete;

 private:
  void Record(SceneObject& object) {
    layers_.emplace_back(&object, object.layer());
    for (engine::Transform* child : object.transform().children()) Record(child->sceneObject());
  }

  std::vector<std::pair<SceneObject*, int>> layers_;
};

}  // namespace

float Utils::ClosestDistance(const engine::Collider2D& a, const engine::Collider2D& b) {
  if (Overlap2D(a.bounds(), b.bounds())) return 0;
  Vector2 pointA = Extensions::ClosestPointOnBounds(a, b.transform().position());
  Vector2 pointB = Extensions::ClosestPointOnBounds(b, a.transform().position());
  return Vector2::Distance(pointA, pointB);
}

bool Utils::InLineofSight(Vector2 position1, Vector2 position2) {
  Vector2 direction = position2 - position1;
  int count = engine::Physics2D::RaycastNonAlloc(position1, direction, raycastnonaloc, direction.magnitude());
  for (int i = 0; i < count; ++i)
    if (raycastnonaloc[static_cast<std::size_t>(i)].collider->sceneObject().isStatic()) return false;
  return true;
}

RaycastHit2D Utils::Raycast2DWithout(const engine::Ray& ray, SceneObject& ignore) {
  IgnoredByRaycasts ignored(ignore);
  return engine::Physics2D::GetRayIntersection(ray);
}

LayerMask Utils::layerCombat() {
  if (_layerCombat.value != 0) return _layerCombat;
  LayerMask combat{~LayerMask::GetMask({"GuildFlag"}).value};
  // Read before the game named its layers (a test, a tool): not kept, so that
  // guild flags are not hit for the rest of the run.
  if (engine::Layers::NameToLayer("GuildFlag") >= 0) _layerCombat = combat;
  return combat;
}

}  // namespace kv
