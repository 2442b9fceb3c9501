#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

namespace kv {

class Entity;

// The bar over a living thing: its fill, one unit wide under a bar scaled to
// size, is as wide as the share of health left. It starts on a line, so that
// its frame reads two lines of itself, not three.
class alignas(64) HealthBar : public engine::Component {
 public:
  engine::Ref<Entity> entity;
  engine::Ref<engine::Transform> fill;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float shown_ = -1;
};

}  // namespace kv
