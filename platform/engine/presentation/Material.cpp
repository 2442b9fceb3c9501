#include "engine/presentation/Material.h"

#include <algorithm>

#include "engine/assets/Fields.h"

namespace engine {

bool Material::HasProperty(std::string_view name) const {
  return std::find(properties_.begin(), properties_.end(), name) != properties_.end();
}

void Material::SetFloat(std::string_view name, float value) {
  if (HasProperty(name)) floats_[std::string(name)] = value;
}

void Material::SetColor(std::string_view name, Color value) {
  if (HasProperty(name)) colors_[std::string(name)] = value;
}

bool Material::HasValue(std::string_view name) const {
  std::string key(name);
  return floats_.contains(key) || colors_.contains(key);
}

float Material::GetFloat(std::string_view name) const {
  auto found = floats_.find(std::string(name));
  return found == floats_.end() ? 0.0f : found->second;
}

Color Material::GetColor(std::string_view name) const {
  auto found = colors_.find(std::string(name));
  return found == colors_.end() ? Color::clear() : found->second;
}

void Material::Fields(FieldVisitor& visitor) { visitor.Field("properties", properties_); }

}  // namespace engine
