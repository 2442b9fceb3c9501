#pragma once

#include "engine/presentation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace kv {

class Entity;

// A skill's cast animation: it follows its caster, faces as the caster faces,
// and goes away when the caster is gone or dead.
class AnimationEffect : public engine::Component {
 public:
  engine::Ref<Entity> target;
  engine::Ref<engine::SpriteRenderer> animRenderer;
  engine::Ref<engine::Animator> animator;

  // Removes the effect; also an event of the animation's last frame.
  void FinishAnim();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override { Follow(); }
  void Update() override { Follow(); }

 private:
  void Follow();
};

}  // namespace kv
