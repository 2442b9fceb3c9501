#pragma once

#include <array>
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

  void Fields(FieldVisitor& visitor) override;

 private:
  // The first parameter of that name, or the parameter count.
  std::size_t IndexOf(std::string_view name) const;
  void Set(std::string_view name, AnimatorParameterType type, float value);
  std::vector<AnimatorParameter> parameters_;
  // Beside each parameter (bools, triggers and ints as numbers); empty until one is set.
  std::vector<float> values_;
};

}  // namespace engine
