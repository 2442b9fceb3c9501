#pragma once

#include "engine/presentation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace kv {

// An effect object that is shown on demand and hides itself when its animation
// ends (the player's level-up effect).
class AnimationDisableGob : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;

  // Shows the object and starts its animation (the trigger "start").
  void AnimationStart();
  // Hides the object again; an event of the animation's last frame.
  void DisableGob();

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
