#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMeshData;
class NavigationSystem;

// A box that agents keep away from: `center` and `size` in the object's local
// space, turned with the object about the vertical axis. A carving obstacle cuts
// its box (widened by the bake's clearance) out of the mesh; the tiles it touches
// are rebuilt at the next frame's start, and again whenever it has moved more than
// 0.1, turned more than a degree or changed size. One that does not carve is
// steered round by agents with avoidance.
class NavMeshObstacle final : public Component {
 public:
  bool carving() const { return carving_; }
  void carving(bool value) { carving_ = value; }
  Vector3 center() const { return center_; }
  void center(const Vector3& value);
  Vector3 size() const { return size_; }
  void size(const Vector3& value);
  // How fast its box moved over the last frame.
  Vector3 velocity() const { return velocity_; }

  // Where the box is now, as of the last frame's start.
  Vector3 worldCenter() const { return worldCenter_; }
  // The radius of the circle round the box in the plane.
  float footprintRadius() const;

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  // Follows the object and brings the carving up to date.
  void Track(NavMeshData* mesh, float deltaTime);
  void Uncarve(NavMeshData* mesh);
  // The mesh was rebuilt: its carvings are gone with it.
  void ForgetCarving() { carvingPieces_.clear(); }

  bool carving_ = false;
  Vector3 center_;
  Vector3 size_ = Vector3::one();

  NavigationSystem* system_ = nullptr;  // while enabled
  bool tracked_ = false;
  Vector3 worldCenter_;
  Vector2 halfSize_;  // in the plane
  float yaw_ = 0;     // radians from x towards z
  Vector3 velocity_;
  std::vector<unsigned int> carvingPieces_;  // the mesh's references to the cut-out
  Vector3 carvedCenter_;
  Vector2 carvedHalfSize_;
  float carvedYaw_ = 0;
};

}  // namespace engine
