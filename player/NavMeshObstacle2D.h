#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Object.h"
#include "engine/math/Vector2.h"
#include "navigation/NavMeshObstacle.h"

namespace kv {

// The shapes an obstacle's data may name; a 2D obstacle is always a box.
enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

// An obstacle of the plane for walkers: it owns a hidden object,
// "NAVIGATION2D_OBSTACLE", with the engine's 3D obstacle, and each frame gives it
// its box (`center` and `size` in the object's local space), its carving, and the
// object's place, turn and scale, so a moving or turning object drags it along.
class NavMeshObstacle2D final : public engine::Component {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  engine::Vector2 center;
  engine::Vector2 size = engine::Vector2::one();
  bool carve = false;

  // How fast the hidden obstacle moves in the plane.
  engine::Vector2 velocity() const;
  engine::NavMeshObstacle* obstacle3D() const { return obstacle.get(); }

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlaceHidden();

  engine::Ref<engine::NavMeshObstacle> obstacle;
};

}  // namespace kv

template <>
struct engine::EnumText<kv::NavMeshObstacleShape> {
  static std::string_view Name(kv::NavMeshObstacleShape shape);
  static std::optional<kv::NavMeshObstacleShape> Parse(std::string_view text);
};
