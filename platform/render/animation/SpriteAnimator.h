#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

class Animator;
class AnimatorController;
class SpriteRenderer;

// Shows the frames of the clip its object's animator parameters choose on its
// object's sprite renderer, late in each frame. Entering a state consumes the
// triggers it tests; a clip that does not loop plays to its end unless a state
// before it in the controller takes over, then sends its end event.
class SpriteAnimator : public Component {
 public:
  const AnimatorController* controller = nullptr;
  float speed = 1;

  int state() const { return state_; }
  float stateTime() const { return time_; }

  void Fields(FieldVisitor& visitor) override;

 protected:
  void LateUpdate() override;

 private:
  void Enter(int state);
  // The animator and the sprite renderer of the object, looked for again only
  // when components have come or gone in the world since.
  void FindNeighbours();

  Animator* animator_ = nullptr;
  SpriteRenderer* renderer_ = nullptr;
  std::uint64_t additionsSeen_ = 0, destructionsSeen_ = 0;  // none seen: this one is an addition
  int state_ = -1;
  float time_ = 0;
  bool ended_ = false;
};

}  // namespace engine
