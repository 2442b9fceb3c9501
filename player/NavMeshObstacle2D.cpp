/*
 * Mirrors a plane obstacle onto a 3D one that lives on a scene object of its own. Awake creates
 * that object, Update pushes the box, the carving and the placement to it, and the enable, disable
 * and destroy steps are passed on. The reference is empty until Awake has run, so the other steps
 * test it first.
 */
#include "player/NavMeshObstacle2D.h"

#include "engine/scene/World.h"
#include "player/NavMeshUtils2D.h"

namespace kv {

using engine::Quaternion;
using engine::Vector3;

void NavMeshObstacle2D::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("shape", shape);
  visitor.Field("center", center);
  visitor.Field("size", size);
  visitor.Field("carve", carve);
}

void NavMeshObstacle2D::Awake() {
  // What the editor's check of the component does: only boxes.
  shape = NavMeshObstacleShape::Box;
  engine::SceneObject& hidden = world().CreateObject("NAVIGATION2D_OBSTACLE");
  obstacle = hidden.AddComponent<engine::NavMeshObstacle>();
  // Placed at once, so the obstacle does not stay at its default place until the first Update.
  PlaceHidden();
}

void NavMeshObstacle2D::OnEnable() {
  if (obstacle) obstacle->enabled(true);
}

void NavMeshObstacle2D::OnDisable() {
  if (obstacle) obstacle->enabled(false);
}

void NavMeshObstacle2D::OnDestroy() {
  if (obstacle) world().Destroy(obstacle->sceneObject());
}

void NavMeshObstacle2D::Update() {
  if (!obstacle) return;
  obstacle->carving(carve);
  // The height is a fixed 1: a size of (2, 3) becomes (2, 1, 3).
  obstacle->center({center.x, 0, center.y});
  obstacle->size({size.x, 1, size.y});
  PlaceHidden();
}

// Dereferences the obstacle untested, so callers must have one. A turn of 90 about z arrives as
// (0, -90, 0).
void NavMeshObstacle2D::PlaceHidden() {
  engine::Transform& hidden = obstacle->transform();
  hidden.localScale(NavMeshUtils2D::ScaleTo3D(transform().localScale()));
  const Vector3 turn = NavMeshUtils2D::RotationTo3D(transform().rotation().eulerAngles());
  hidden.rotation(Quaternion::Euler(turn.x, turn.y, turn.z));
  hidden.position(NavMeshUtils2D::ProjectTo3D(transform().position()));
}

engine::Vector2 NavMeshObstacle2D::velocity() const {
  return obstacle ? NavMeshUtils2D::ProjectTo2D(obstacle->velocity()) : engine::Vector2::zero();
}

}  // namespace kv

// Any value but Capsule reads as "Box", while Parse refuses unknown text.
std::string_view engine::EnumText<kv::NavMeshObstacleShape>::Name(kv::NavMeshObstacleShape shape) {
  return shape == kv::NavMeshObstacleShape::Capsule ? "Capsule" : "Box";
}

std::optional<kv::NavMeshObstacleShape> engine::EnumText<kv::NavMeshObstacleShape>::Parse(std::string_view text) {
  if (text == "Capsule") return kv::NavMeshObstacleShape::Capsule;
  if (text == "Box") return kv::NavMeshObstacleShape::Box;
  return std::nullopt;
}
