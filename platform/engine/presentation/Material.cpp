/*
 * Keeps float and colour values by name, accepting only names in the declared property list. Every
 * accepted set and every field visit takes a new version stamp, by which readers notice changes.
 */
#include "engine/presentation/Material.h"

#include <algorithm>
#include <atomic>

#include "engine/assets/Fields.h"

namespace engine {

bool Material::HasProperty(std::string_view name) const {
  return std::find(properties_.begin(), properties_.end(), name) != properties_.end();
}

void Material::Changed() {
  // Shared by all materials and atomic, so stamps stay unique across threads; the first is 1,
  // leaving 0 for a material never changed.
  static std::atomic<std::uint64_t> stamps{0};
  version_ = ++stamps;
}

void Material::SetFloat(std::string_view name, float value) {
  if (!HasProperty(name)) return;
  floats_[std::string(name)] = value;
  Changed();
}

void Material::SetColor(std::string_view name, Color value) {
  if (!HasProperty(name)) return;
  colors_[std::string(name)] = value;
  Changed();
}

bool Material::HasValue(std::string_view name) const {
  std::string key(name);
  return floats_.contains(key) || colors_.contains(key);
}

float Material::GetFloat(std::string_view name) const {
  auto found = floats_.find(std::string(name));
  // An unset float reads as 0, the same as one set to 0; HasValue tells them apart.
  return found == floats_.end() ? 0.0f : found->second;
}

Color Material::GetColor(std::string_view name) const {
  auto found = colors_.find(std::string(name));
  return found == colors_.end() ? Color::clear() : found->second;
}

void MaterialFloat::Fields(FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("value", value);
}

void MaterialColor::Fields(FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("value", value);
}

void Material::Fields(FieldVisitor& visitor) {
  visitor.Field("properties", properties_);
  // The maps are copied to lists the visitor can write out or replace.
  std::vector<MaterialFloat> floats;
  std::vector<MaterialColor> colors;
  for (const auto& [name, value] : floats_) floats.push_back({name, value});
  for (const auto& [name, value] : colors_) colors.push_back({name, value});
  visitor.Field("floats", floats);
  visitor.Field("colors", colors);
  // Going through the setters drops entries whose name is undeclared, which is why the properties
  // must be visited first.
  for (const MaterialFloat& entry : floats) SetFloat(entry.name, entry.value);
  for (const MaterialColor& entry : colors) SetColor(entry.name, entry.value);
  Changed();  // the properties may be others now
}

}  // namespace engine
