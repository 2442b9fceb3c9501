#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace kv {

// Sets its body moving once, when it starts (straight drifts of floating texts).
class DefaultVelocity : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> rigidBody;
  engine::Vector2 velocity;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
};

}  // namespace kv
