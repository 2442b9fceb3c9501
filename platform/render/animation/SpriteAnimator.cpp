/*
 * Picks a state of the controller from the animator's parameters late in each frame, advances that
 * state's clip and puts its current frame on the sprite renderer. LateUpdate drives it all: it
 * refreshes the neighbour pointers, gets the chosen state, enters it unless the playing clip holds
 * on, then shows the frame and sends the end event. The lookup and the choice are cached behind
 * change counters, so a frame without changes repeats neither.
 */
#include "render/animation/SpriteAnimator.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/presentation/Animator.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "render/animation/AnimationClip.h"
#include "render/animation/AnimatorController.h"

namespace engine {

void SpriteAnimator::Fields(FieldVisitor& visitor) {
  visitor.Field("controller", controller);
  visitor.Field("speed", speed);
}

void SpriteAnimator::FindNeighbours() {
  const World& here = world();
  if (here.additions() == additionsSeen_ && here.destructions() == destructionsSeen_) return;
  additionsSeen_ = here.additions();
  destructionsSeen_ = here.destructions();
  animator_ = GetComponent<Animator>();
  renderer_ = GetComponent<SpriteRenderer>();
  boundAnimator_ = nullptr;
}

int SpriteAnimator::Chosen(const Animator& animator) {
  const bool rebind = &animator != boundAnimator_ || controller != boundController_ ||
                      animator.parameterLoads() != boundLoads_;
  if (rebind) {
    bound_ = controller->Bind(animator);
    boundAnimator_ = &animator;
    boundController_ = controller;
    boundLoads_ = animator.parameterLoads();
  }
  // A rebind chooses again even when changes() shows the old number, as that number may come from
  // another animator.
  if (rebind || animator.changes() != chosenChanges_) {
    chosen_ = controller->Choose(animator, bound_);
    chosenChanges_ = animator.changes();
  }
  return chosen_;
}

void SpriteAnimator::Enter(int state) {
  // The index is kept together with its controller, because it means nothing in another one.
  state_ = state;
  stateController_ = controller;
  time_ = 0;
  ended_ = false;
  Animator* animator = animator_;
  if (!animator || state < 0) return;
  for (const AnimatorCondition& condition : controller->states[static_cast<std::size_t>(state)].conditions)
    animator->ResetTrigger(condition.parameter);  // only triggers are touched
}

void SpriteAnimator::LateUpdate() {
  if (!controller || controller->states.empty()) return;
  FindNeighbours();
  // A state of another controller is no place in this one: it starts afresh.
  if (controller != stateController_) state_ = -1;
  Animator* animator = animator_;
  // Without an animator the first state plays.
  int chosen = animator ? Chosen(*animator) : 0;
  // The reset of state_ has to come before this, as an index from another controller could lie
  // beyond this one's states.
  const AnimationClip* playing = state_ >= 0 ? controller->states[static_cast<std::size_t>(state_)].clip : nullptr;
  // A clip that plays once is left before its end only for a state listed before it.
  bool locked = playing && !playing->loop && !ended_ && chosen > state_;
  // With a one-shot clip playing in state 2, a choice of 3 waits for the end while a choice of 1
  // takes over at once.
  if (state_ < 0 || (chosen != state_ && !locked)) Enter(chosen);
  const AnimationClip& clip = *controller->states[static_cast<std::size_t>(state_)].clip;
  // Time only moves forward: a negative speed holds the frame, and one that is not finite counts
  // as 0.
  float step = Time::deltaTime() * (std::isfinite(speed) ? speed : 0);
  if (step > 0) time_ += step;
  if (renderer_) renderer_->sprite = clip.FrameAt(time_);
  if (!clip.loop && !ended_ && time_ >= clip.length()) {
    // Set before sending and cleared only by Enter, so the event goes out once per entry.
    ended_ = true;
    if (!clip.endEvent.empty()) sceneObject().SendMessage(clip.endEvent);
  }
}

}  // namespace engine
