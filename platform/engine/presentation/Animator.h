#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/Fields.h"

namespace engine {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };
inline constexpr std::array<std::string_view, 4> kAnimatorParameterTypeNames = {"Float", "Int", "Bool", "Trigger"};
template <>
struct EnumText<AnimatorParameterType> : EnumNames<AnimatorParameterType, kAnimatorParameterTypeNames> {};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  void Fields(FieldVisitor& visitor);
};

// Drives an object's sprite animation by named parameters. The parameters are
// declared on the template; setting one that is not declared changes nothing, as
// the engine's animator does. The front-end picks the animation from the values.
class Animator : public Component {
 public:
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // A trigger stays set until the animation consumes it (ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const { return GetBool(name); }

  // The place of the first parameter of that name, or the parameter count. A
  // reader that keeps it reads with ValueAt and compares no names; the places
  // hold until the parameters are loaded again (parameterLoads).
  std::size_t IndexOf(std::string_view name) const;
  // The place a set of that name and type starts from, or the parameter count
  // where such a set changes nothing; SetAt then does what that set does
  // without comparing names. Held until the parameters are loaded again.
  std::size_t IndexOf(std::string_view name, AnimatorParameterType type) const;
  void SetAt(std::size_t index, float value) {
    if (index >= parameters_.size()) return;
    if (sharedNames_ || values_.size() < parameters_.size()) return SetSlow(index, value);
    if (values_[index] == value) return;
    values_[index] = value;
    ++changes_;
  }
  float ValueAt(std::size_t index) const { return index < values_.size() ? values_[index] : 0.0f; }
  std::uint64_t parameterLoads() const { return parameterLoads_; }
  // Counts what may change a reading: a value set to another, and every load.
  // Equal counts mean equal readings, so a reader may keep what it chose.
  std::uint64_t changes() const { return changes_; }

  void Fields(FieldVisitor& visitor) override;

 private:
  void Set(std::string_view name, AnimatorParameterType type, float value);
  void SetSlow(std::size_t index, float value) { Set(parameters_[index].name, parameters_[index].type, value); }
  std::vector<AnimatorParameter> parameters_;
  // Beside each parameter (bools, triggers and ints as numbers); empty until one is set.
  std::vector<float> values_;
  std::uint64_t parameterLoads_ = 0;
  std::uint64_t changes_ = 0;
  // Two parameters share a name: a set then writes all of them.
  bool sharedNames_ = false;
};

}  // namespace engine
