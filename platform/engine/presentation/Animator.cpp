#include "engine/presentation/Animator.h"

#include "engine/assets/Fields.h"

namespace engine {

void AnimatorParameter::Fields(FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("type", type);
}

void Animator::Fields(FieldVisitor& visitor) { visitor.Field("parameters", parameters_); }

const AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  for (const AnimatorParameter& parameter : parameters_)
    if (parameter.name == name && parameter.type == type) return &parameter;
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Find(name, AnimatorParameterType::Float)) values_[std::string(name)] = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Find(name, AnimatorParameterType::Int)) values_[std::string(name)] = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Find(name, AnimatorParameterType::Bool)) values_[std::string(name)] = value ? 1.0f : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  if (Find(name, AnimatorParameterType::Trigger)) values_[std::string(name)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Find(name, AnimatorParameterType::Trigger)) values_[std::string(name)] = 0;
}

float Animator::GetFloat(std::string_view name) const {
  auto found = values_.find(std::string(name));
  return found == values_.end() ? 0.0f : found->second;
}

int Animator::GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0; }

}  // namespace engine
