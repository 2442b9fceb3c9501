#pragma once

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/Fields.h"

namespace engine {

// Finds the target of an object reference inside a template or scene.
class ObjectResolver {
 public:
  virtual ~ObjectResolver() = default;
  // The referenced object, or none for a path that names nothing suitable; `problem`
  // says why.
  virtual Object* Resolve(std::string_view path, ObjectRefSlot& slot, std::string& problem) = 0;
};

// Reads fields from a JSON object. A field the object lacks keeps its default; a
// key that names no field, or a value of the wrong kind, raises an AssetError that
// names the file and the field.
class JsonFieldReader final : public FieldVisitor {
 public:
  JsonFieldReader(const nlohmann::json& object, std::string file, std::string where = {},
                  ObjectResolver* resolver = nullptr);
  // Raises for every key that no visited field consumed.
  void Finish() const;

  void Value(std::string_view name, bool& value) override;
  void Value(std::string_view name, std::int32_t& value) override;
  void Value(std::string_view name, std::uint32_t& value) override;
  void Value(std::string_view name, std::int64_t& value) override;
  void Value(std::string_view name, std::uint8_t& value) override;
  void Value(std::string_view name, std::uint16_t& value) override;
  void Value(std::string_view name, float& value) override;
  void Value(std::string_view name, double& value) override;
  void Value(std::string_view name, std::string& value) override;
  void Value(std::string_view name, Vector2& value) override;
  void Value(std::string_view name, Vector3& value) override;
  void Value(std::string_view name, Quaternion& value) override;
  void Value(std::string_view name, Color& value) override;
  void Value(std::string_view name, Color32& value) override;
  void Enum(std::string_view name, EnumSlot& slot) override;
  void Struct(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override;
  void List(std::string_view name, ListSlot& slot) override;
  void ObjectRef(std::string_view name, ObjectRefSlot& slot) override;
  void AssetRef(std::string_view name, AssetRefSlot& slot) override;

  [[noreturn]] static void Fail(const std::string& file, const std::string& field, std::string_view problem);

 private:
  struct SingleValue {};
  // Reads one bare value (a list element) under the given field path.
  JsonFieldReader(const nlohmann::json& value, std::string file, std::string where, ObjectResolver* resolver,
                  SingleValue);

  const nlohmann::json* Lookup(std::string_view name);
  std::string FieldPath(std::string_view name) const;
  [[noreturn]] void Fail(std::string_view name, std::string_view problem) const;
  template <class Int>
  void Integer(std::string_view name, Int& value);
  float Number(std::string_view name, const nlohmann::json& value) const;

  const nlohmann::json& json_;
  std::string file_;
  std::string where_;
  ObjectResolver* resolver_;
  bool single_ = false;
  std::set<std::string, std::less<>> consumed_;
};

}  // namespace engine
