#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}

namespace kv {

class Entity;
class Player;

// The footsteps of a walker: its source plays while it moves, quieter the
// farther it is from the local player (nothing at 10 units).
class SoundFootStep : public engine::Component {
 public:
  engine::Ref<Entity> entity;
  engine::Ref<engine::AudioSource> audioSource;
  bool isMoving = false;
  engine::Ref<Player> player;
  float distance = 0;

  // Measures the distance to the local player every 0.5 s.
  engine::Routine CheckDistance();
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace kv
