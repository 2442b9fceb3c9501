/*
 * Lets a type describe its fields once, by passing each to a FieldVisitor with a name, so that
 * different visitors can walk the same description. The Field template picks a route at compile
 * time from the field's type: plain values go straight to a Value overload, while enums, lists and
 * references are wrapped in a slot that hides their type from the visitor. Nested values and list
 * elements come back through Field, so descriptions can nest. The callbacks refer to the visited
 * field itself, so a visitor must use them while that field still exists.
 */
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class FieldVisitor;

// A value type described by its fields.
template <class T>
concept DescribedByFields = requires(T& value, FieldVisitor& visitor) { value.Fields(visitor); };

// How data files write an enum's values: specialise with
//   static std::string_view Name(E); static std::optional<E> Parse(std::string_view);
// Without it, the enum is written as its number.
template <class E>
struct EnumText;
// Makes NamedEnum true for KeyCode, so key fields are written by name and not by number.
template <>
struct EnumText<KeyCode> {
  static std::string_view Name(KeyCode key) { return KeyCodeName(key); }
  static std::optional<KeyCode> Parse(std::string_view text) { return KeyCodeFromName(text); }
};
// EnumText is only declared in general, so for an enum without a specialisation these expressions
// are invalid and the concept is false, not an error.
template <class E>
concept NamedEnum = requires(E e, std::string_view text) {
  { EnumText<E>::Name(e) } -> std::convertible_to<std::string_view>;
  { EnumText<E>::Parse(text) } -> std::same_as<std::optional<E>>;
};

// Carries an enum as a 64-bit number, so one virtual call serves every enum type. A visitor puts
// its result in value, which Field casts back.
struct EnumSlot {
  std::int64_t value;
  std::function<std::string_view(std::int64_t)> nameOf;                 // empty: written as a number
  std::function<std::optional<std::int64_t>(std::string_view)> parse;   // empty: numbers only
};

struct ListSlot {
  std::function<std::size_t()> size;
  std::function<void(std::size_t)> resize;
  // The index must be below the current size: the element is reached without a range check.
  std::function<void(FieldVisitor&, std::string_view, std::size_t)> visitElement;
};

// A reference to a scene object, its transform or one of its components, inside a
// template or scene. `pick` takes from the object what the field holds.
struct ObjectRefSlot {
  const std::type_info& wanted;
  std::function<Object*(SceneObject&)> pick;
  std::function<void(Object*)> assign;
};

// A reference to a data asset (by name) or to a sprite, sound or template (by path).
struct AssetRefSlot {
  const std::type_info& wanted;
  bool byPath;
  // Lets a visitor test the asset's type first, since assign turns a wrong type into null.
  std::function<bool(const Asset&)> accepts;
  std::function<void(const Asset*)> assign;
};

// Visits the editor-set fields of a component, data asset or value type; one
// description serves loading and checking data files.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  template <class T>
  void Field(std::string_view name, T& value);

  // These take non-const references, so a number is not converted to fit: a field of type short
  // does not compile.
  virtual void Value(std::string_view name, bool& value) = 0;
  virtual void Value(std::string_view name, std::int32_t& value) = 0;
  virtual void Value(std::string_view name, std::uint32_t& value) = 0;
  virtual void Value(std::string_view name, std::int64_t& value) = 0;
  virtual void Value(std::string_view name, std::uint8_t& value) = 0;
  virtual void Value(std::string_view name, std::uint16_t& value) = 0;
  virtual void Value(std::string_view name, float& value) = 0;
  virtual void Value(std::string_view name, double& value) = 0;
  virtual void Value(std::string_view name, std::string& value) = 0;
  virtual void Value(std::string_view name, Vector2& value) = 0;
  virtual void Value(std::string_view name, Vector3& value) = 0;
  virtual void Value(std::string_view name, Quaternion& value) = 0;
  virtual void Value(std::string_view name, Color& value) = 0;
  virtual void Value(std::string_view name, Color32& value) = 0;
  virtual void Enum(std::string_view name, EnumSlot& slot) = 0;
  virtual void Struct(std::string_view name, const std::function<void(FieldVisitor&)>& fields) = 0;
  virtual void List(std::string_view name, ListSlot& slot) = 0;
  virtual void ObjectRef(std::string_view name, ObjectRefSlot& slot) = 0;
  virtual void AssetRef(std::string_view name, AssetRefSlot& slot) = 0;
};

namespace fields_detail {
// These traits match the template itself, whatever its arguments: a std::vector of int is a
// vector, a std::string is not.
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
}  // namespace fields_detail

// The first matching branch wins and the others are discarded for that type. A std::vector of
// KeyCode goes to List, and each element comes back here and goes to Enum by key name.
template <class T>
void FieldVisitor::Field(std::string_view name, T& value) {
  if constexpr (std::is_enum_v<T>) {
    // The slot starts with the present value, so a visitor that leaves it alone changes nothing.
    EnumSlot slot{static_cast<std::int64_t>(value), {}, {}};
    if constexpr (NamedEnum<T>) {
      slot.nameOf = [](std::int64_t v) { return EnumText<T>::Name(static_cast<T>(v)); };
      slot.parse = [](std::string_view text) -> std::optional<std::int64_t> {
        auto parsed = EnumText<T>::Parse(text);
        return parsed ? std::optional<std::int64_t>(static_cast<std::int64_t>(*parsed)) : std::nullopt;
      };
    }
    Enum(name, slot);
    value = static_cast<T>(slot.value);
  } else if constexpr (DescribedByFields<T>) {
    Struct(name, [&value](FieldVisitor& inner) { value.Fields(inner); });
  } else if constexpr (fields_detail::IsVector<T>::value || fields_detail::IsArray<T>::value) {
    ListSlot slot{[&value] { return value.size(); },
                  [&value](std::size_t n) {
                    // A std::array keeps its length whatever is asked, so size must be read again
                    // after resizing.
                    if constexpr (fields_detail::IsVector<T>::value) value.resize(n);
                  },
                  [&value](FieldVisitor& visitor, std::string_view element, std::size_t i) {
                    visitor.Field(element, value[i]);
                  }};
    List(name, slot);
  } else if constexpr (fields_detail::IsRef<T>::value) {
    using Target = typename fields_detail::IsRef<T>::Target;
    ObjectRefSlot slot{typeid(Target),
                       [](SceneObject& object) -> Object* {
                         // The object itself and its transform are taken directly; any other
                         // target is looked up among the components.
                         if constexpr (std::is_same_v<Target, SceneObject>) return &object;
                         else if constexpr (std::is_same_v<Target, Transform>) return &object.transform();
                         else return object.template GetComponent<Target>();
                       },
                       [&value](Object* target) { value = Ref<Target>(dynamic_cast<Target*>(target)); }};
    ObjectRef(name, slot);
  } else if constexpr (std::is_pointer_v<T>) {
    using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
    static_assert(std::is_base_of_v<Asset, Target>, "pointer fields refer to data assets");
    static_assert(std::is_const_v<std::remove_pointer_t<T>>, "data assets are read only: use const pointers");
    AssetRefSlot slot{typeid(Target), AddressedByPath<Target>::value,
                      [](const Asset& asset) { return dynamic_cast<const Target*>(&asset) != nullptr; },
                      [&value](const Asset* asset) { value = dynamic_cast<T>(asset); }};
    AssetRef(name, slot);
  } else {
    Value(name, value);
  }
}

}  // namespace engine
