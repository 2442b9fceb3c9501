#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/Fields.h"

namespace engine {

class AnimationClip;
class Animator;

enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
inline constexpr std::array<std::string_view, 6> kConditionModeNames = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
template <>
struct EnumText<ConditionMode> : EnumNames<ConditionMode, kConditionModeNames> {};

// A test of one of the animator's parameters: "If" and "IfNot" read booleans
// and triggers, the others compare numbers with the threshold.
struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  void Fields(FieldVisitor& visitor);
  bool Holds(float value) const;
};

struct AnimatorState {
  std::string name;
  const AnimationClip* clip = nullptr;
  std::vector<AnimatorCondition> conditions;
  void Fields(FieldVisitor& visitor);
};

// Which clip an animator's parameters show: the first state whose conditions
// all hold, else the first state.
class AnimatorController final : public Asset {
 public:
  std::vector<AnimatorState> states;

  void Fields(FieldVisitor& visitor) override;
  void OnLoaded() override;
  // The places of every state's conditions' parameters on that animator, state
  // after state: what Choose reads, found by name once instead of every frame.
  std::vector<std::size_t> Bind(const Animator& animator) const;
  // The state to show now, or -1 for a controller without states.
  int Choose(const Animator& animator, std::span<const std::size_t> bound) const;
};

}  // namespace engine
