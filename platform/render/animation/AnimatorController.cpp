/*
 * Picks an animator's state from its parameter values. Bind flattens the parameters of all
 * conditions into one list of places, and Choose walks the states in the same order to read it
 * back. The list therefore fits only the states and animator it was made from, and must be bound
 * again when either changes.
 */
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

// If and IfNot ignore the threshold; Equals and NotEqual compare floats exactly, with no
// tolerance.
bool AnimatorCondition::Holds(float value) const {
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

std::vector<std::size_t> AnimatorController::Bind(const Animator& animator) const {
  std::vector<std::size_t> bound;
  for (const AnimatorState& state : states)
    for (const AnimatorCondition& condition : state.conditions) bound.push_back(animator.IndexOf(condition.parameter));
  return bound;
}

// With 1, 2 and 1 conditions, state 1 reads places 1 and 2 of bound, and state 2 reads place 3. A
// list that is too short makes the condition fail rather than reading past its end.
int AnimatorController::Choose(const Animator& animator, std::span<const std::size_t> bound) const {
  // The first state is the fallback: its conditions are passed over.
  std::size_t at = states.empty() ? 0 : states[0].conditions.size();
  for (std::size_t i = 1; i < states.size(); ++i) {
    const std::vector<AnimatorCondition>& conditions = states[i].conditions;
    bool all = true;
    for (std::size_t c = 0; all && c < conditions.size(); ++c)
      all = at + c < bound.size() && conditions[c].Holds(animator.ValueAt(bound[at + c]));
    // A later state without conditions is never chosen; it would otherwise hold trivially and hide
    // the states after it.
    if (all && !conditions.empty()) return static_cast<int>(i);
    // Skips this state's full share, even if its test stopped early, to stay in step with Bind.
    at += conditions.size();
  }
  return states.empty() ? -1 : 0;
}

}  // namespace engine
