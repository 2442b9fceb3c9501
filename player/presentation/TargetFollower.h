#pragma once

#include <array>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "physics/RaycastHit2D.h"

namespace kv {

class Entity;

// The marker on the thing a skill is being dragged at: it follows the target
// and goes away once the target or the local player dies, a static wall stands
// between them, or the target is beyond distanceMax (the skill's cast range).
class TargetFollower : public engine::Component {
 public:
  engine::Ref<Entity> target;
  float distanceMax = 0;
  engine::Vector3 cachePosition;
  engine::Vector3 cachePositionPlayer;

  void CheckDistance();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;

 private:
  std::array<engine::RaycastHit2D, 250> raycastnonaloc{};
};

}  // namespace kv
