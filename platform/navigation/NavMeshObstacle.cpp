/*
 * Keeps an obstacle's box in step with its object and cuts it out of the mesh when carving is on.
 * Once OnEnable has registered it, NavigationSystem::BeginFrame calls Track each frame, which
 * refreshes the box and velocity and compares the box with the carved values of the last cut. A
 * large enough difference, or having no pieces, leads to Uncarve and then a new Carve.
 */
#include "navigation/NavMeshObstacle.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "navigation/NavMeshData.h"
#include "navigation/NavigationSystem.h"

namespace engine {
namespace {

// Changes below these keep the carving as it is: re-carving costs tile rebuilds.
constexpr float kMoveThreshold = 0.1f;
constexpr float kSizeThreshold = 0.01f;
constexpr float kTurnThreshold = 0.0175f;  // one degree

Vector3 FiniteOr(const Vector3& value, const Vector3& previous) { return value.IsFinite() ? value : previous; }

}  // namespace

void NavMeshObstacle::center(const Vector3& value) { center_ = FiniteOr(value, center_); }

void NavMeshObstacle::size(const Vector3& value) {
  const Vector3 checked = FiniteOr(value, size_);
  size_ = {std::fabs(checked.x), std::fabs(checked.y), std::fabs(checked.z)};
}

float NavMeshObstacle::footprintRadius() const { return halfSize_.magnitude(); }

void NavMeshObstacle::Fields(FieldVisitor& visitor) {
  visitor.Field("carving", carving_);
  visitor.Field("center", center_);
  visitor.Field("size", size_);
  center(center_);
  size(size_);
}

void NavMeshObstacle::OnEnable() {
  system_ = &world().Get<NavigationSystem>();
  system_->Add(*this);
  // A position from before the obstacle was disabled must not count as last frame's, so the first
  // Track gives zero velocity.
  tracked_ = false;
}

void NavMeshObstacle::OnDisable() {
  // The system's destructor nulls this pointer, and then there is nothing left to leave.
  if (system_) {
    Uncarve(system_->mesh());
    system_->Remove(*this);
  }
  system_ = nullptr;
  velocity_ = Vector3::zero();
}

void NavMeshObstacle::Track(NavMeshData* mesh, float deltaTime) {
  const Transform& t = transform();
  const Vector3 middle = t.TransformPoint(center_);
  const Vector3 scale = t.lossyScale();
  const Vector3 axis = t.rotation() * Vector3::right();
  velocity_ = tracked_ && deltaTime > 0 ? (middle - worldCenter_) / deltaTime : Vector3::zero();
  velocity_.y = 0;
  worldCenter_ = middle;
  // The y of halfSize_ is the half extent along z: a size z of 4 at scale -3 gives 6.
  halfSize_ = {std::fabs(size_.x * scale.x) / 2, std::fabs(size_.z * scale.z) / 2};
  yaw_ = std::atan2(axis.z, axis.x);
  tracked_ = true;

  if (!carving_ || !mesh) {
    Uncarve(mesh);
    return;
  }
  // Measured from the last cut, not the last frame, so slow drift adds up: 0.04 a frame re-carves
  // on the third frame, at 0.12. The remainder handles the wrap: yaws 3.14 and -3.14 differ by
  // about 0.003, not 6.28.
  const bool changed = Vector2::Distance({worldCenter_.x, worldCenter_.z}, {carvedCenter_.x, carvedCenter_.z}) >
                           kMoveThreshold ||
                       std::fabs(halfSize_.x - carvedHalfSize_.x) > kSizeThreshold ||
                       std::fabs(halfSize_.y - carvedHalfSize_.y) > kSizeThreshold ||
                       std::fabs(std::remainder(yaw_ - carvedYaw_, 6.2831853f)) > kTurnThreshold;
  // With no pieces held, as after ForgetCarving, the box is cut even if it has not moved.
  if (!carvingPieces_.empty() && !changed) return;
  Uncarve(mesh);
  carvingPieces_ = mesh->Carve(worldCenter_, halfSize_, yaw_);
  carvedCenter_ = worldCenter_;
  carvedHalfSize_ = halfSize_;
  carvedYaw_ = yaw_;
}

void NavMeshObstacle::Uncarve(NavMeshData* mesh) {
  if (mesh) mesh->Uncarve(carvingPieces_);
  carvingPieces_.clear();
}

}  // namespace engine
