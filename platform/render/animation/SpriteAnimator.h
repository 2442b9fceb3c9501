#pragma once

#include "engine/scene/Component.h"

namespace engine {

class AnimatorController;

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

  int state_ = -1;
  float time_ = 0;
  bool ended_ = false;
};

}  // namespace engine
