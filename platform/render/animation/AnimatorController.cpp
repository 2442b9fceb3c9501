#include "render/animation/AnimatorController.h"

#include <stdexcept>

#include "engine/presentation/Animator.h"
#include "render/animation/AnimationClip.h"

namespace engine {
void AnimatorCondition::Fields(FieldVisitor& visitor) {
  visitor.Field("parameter", parameter);
  visitor.Field("mode", mode);
  visitor.Field("threshold", threshold);
}

bool AnimatorCondition::Holds(const Animator& animator) const {
  float value = animator.GetFloat(parameter);
  switch (mode) {
    case ConditionMode::If: return value != 0;
    case ConditionMode::IfNot: return value == 0;
    case ConditionMode::Greater: return value > threshold;
    case ConditionMode::Less: return value < threshold;
    case ConditionMode::Equals: return value == threshold;
    case ConditionMode::NotEqual: return value != threshold;
  }
  return false;
}

void AnimatorState::Fields(FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("clip", clip);
  visitor.Field("conditions", conditions);
}

void AnimatorController::Fields(FieldVisitor& visitor) { visitor.Field("states", states); }

void AnimatorController::OnLoaded() {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (!states[i].clip) throw std::invalid_argument("states[" + std::to_string(i) + "].clip: a state needs its clip");
}

int AnimatorController::Choose(const Animator& animator) const {
  for (std::size_t i = 1; i < states.size(); ++i) {
    bool all = true;
    for (const AnimatorCondition& condition : states[i].conditions) all = all && condition.Holds(animator);
    if (all && !states[i].conditions.empty()) return static_cast<int>(i);
  }
  return states.empty() ? -1 : 0;
}

}  // namespace engine
