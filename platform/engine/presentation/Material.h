#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class FieldVisitor;

// A value a template gives a material's property.
struct MaterialFloat {
  std::string name;
  float value = 0;
  void Fields(FieldVisitor& visitor);
};
struct MaterialColor {
  std::string name;
  Color value;
  void Fields(FieldVisitor& visitor);
};

// The drawing settings of a renderer: the properties its shader declares (set on
// the template), with float and colour values, which the template may set too
// ("floats" and "colors", by name). Setting an undeclared property changes
// nothing, so HasProperty tells what the shader honours.
class Material {
 public:
  bool HasProperty(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  void SetColor(std::string_view name, Color value);
  // Whether the property has been given a value (an unset colour reads as clear).
  bool HasValue(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  Color GetColor(std::string_view name) const;

  void Fields(FieldVisitor& visitor);

  // Stamped anew on every change from one count for all materials, so that
  // equal stamps mean equal settings: what is read may be kept until it changes.
  std::uint64_t version() const { return version_; }

 private:
  void Changed();

  std::uint64_t version_ = 0;
  std::vector<std::string> properties_;
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, Color> colors_;
};

}  // namespace engine
