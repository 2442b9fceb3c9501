/*
 * Stores named animation parameters as floats held in a list parallel to the declarations. Typed
 * setters convert their value and go through one Set, which checks the declaration, writes each
 * parameter sharing the name and advances the change count. Getters find the first parameter of
 * the name and convert back, without checking its type.
 */
#include "engine/presentation/Animator.h"

#include <algorithm>

#include "engine/assets/Fields.h"

namespace engine {

void AnimatorParameter::Fields(FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("type", type);
}

void Animator::Fields(FieldVisitor& visitor) {
  visitor.Field("parameters", parameters_);
  // A reading visitor may have written them.
  ++parameterLoads_;
  // Counted on every visit, even one that only writes the fields out, so readers may look again
  // needlessly but never miss a load.
  ++changes_;
  sharedNames_ = false;
  // Comparing every pair here lets SetAt skip name comparisons unless two parameters really share
  // a name.
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    for (std::size_t j = i + 1; j < parameters_.size(); ++j) sharedNames_ |= parameters_[i].name == parameters_[j].name;
}

std::size_t Animator::IndexOf(std::string_view name) const {
  std::size_t i = 0;
  while (i < parameters_.size() && parameters_[i].name != name) ++i;
  return i;
}

void Animator::Set(std::string_view name, AnimatorParameterType type, float value) {
  // Name and type must match on the same parameter: SetFloat on a name declared only as Bool stops
  // here.
  const bool declared = std::any_of(parameters_.begin(), parameters_.end(), [&](const AnimatorParameter& p) {
    return p.name == name && p.type == type;
  });
  if (!declared) return;
  // A value belongs to the name, whatever its type: every parameter of that name holds it.
  if (values_.size() < parameters_.size()) values_.resize(parameters_.size(), 0.0f);
  // One set advances the count at most once, however many parameters share the name.
  bool changed = false;
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name && values_[i] != value) {
      values_[i] = value;
      changed = true;
    }
  // -0 and 0 read alike in every test; a NaN counts each time, which only costs a look.
  if (changed) ++changes_;
}

void Animator::SetFloat(std::string_view name, float value) { Set(name, AnimatorParameterType::Float, value); }
void Animator::SetInteger(std::string_view name, int value) {
  // A float holds whole numbers exactly only up to 16777216 in size; 16777217 would be stored as
  // 16777216.
  Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetBool(std::string_view name, bool value) {
  Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetTrigger(std::string_view name) { Set(name, AnimatorParameterType::Trigger, 1); }
void Animator::ResetTrigger(std::string_view name) { Set(name, AnimatorParameterType::Trigger, 0); }

float Animator::GetFloat(std::string_view name) const { return ValueAt(IndexOf(name)); }

// The cast cuts towards zero, so a stored 2.9 reads as 2 and -2.9 as -2.
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
std::size_t Animator::IndexOf(std::string_view name, AnimatorParameterType type) const {
  std::size_t i = 0;
  while (i < parameters_.size() && !(parameters_[i].name == name && parameters_[i].type == type)) ++i;
  return i;
}

bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0; }

}  // namespace engine
