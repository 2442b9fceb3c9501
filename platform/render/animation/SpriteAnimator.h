#pragma once

#include <cstdint>
#include <vector>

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
  // The state the animator's values choose, chosen again only when the values,
  // the animator or the controller are others than it was chosen for.
  int Chosen(const Animator& animator);

  Animator* animator_ = nullptr;
  SpriteRenderer* renderer_ = nullptr;
  std::uint64_t additionsSeen_ = 0, destructionsSeen_ = 0;  // none seen: this one is an addition
  // What the kept choice was made from; an animator found again is bound again,
  // as a new one may stand where a destroyed one was.
  const Animator* boundAnimator_ = nullptr;
  const AnimatorController* boundController_ = nullptr;
  std::uint64_t boundLoads_ = 0, chosenChanges_ = 0;
  std::vector<std::size_t> bound_;
  int chosen_ = -1;
  int state_ = -1;
  const AnimatorController* stateController_ = nullptr;  // whose state state_ is
  float time_ = 0;
  bool ended_ = false;
};

}  // namespace engine
