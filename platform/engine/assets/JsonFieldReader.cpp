/*
 * Fills C++ variables from a JSON object, one visitor call per field, each giving the key and the
 * variable to set. Lookup finds the key and marks it as consumed, the calling method checks the
 * kind of the value and converts it, and Finish, called after the last field, raises for keys that
 * nobody asked for. Structs and list elements go through nested readers that carry a longer path
 * and the same resolver, so an error deep inside still names its full place. Errors leave as
 * exceptions through Fail.
 */
#include "engine/assets/JsonFieldReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"

namespace engine {

using nlohmann::json;

// Keeps a reference to the JSON, not a copy, so the JSON must outlive the reader. An empty where
// means the top level of the file, and field paths then start with the bare name.
JsonFieldReader::JsonFieldReader(const json& object, std::string file, std::string where, ObjectResolver* resolver)
    : json_(object), file_(std::move(file)), where_(std::move(where)), resolver_(resolver) {
  if (!json_.is_object()) Fail(file_, where_.empty() ? "(top)" : where_, "expected an object of fields");
}

// Skips the object check, because a list element may be any kind of JSON value. The SingleValue
// tag only tells this constructor apart from the public one.
JsonFieldReader::JsonFieldReader(const json& value, std::string file, std::string where, ObjectResolver* resolver,
                                 SingleValue)
    : json_(value), file_(std::move(file)), where_(std::move(where)), resolver_(resolver), single_(true) {}

void JsonFieldReader::Fail(const std::string& file, const std::string& field, std::string_view problem) {
  throw AssetError(file + ": field " + field + ": " + std::string(problem));
}

void JsonFieldReader::Fail(std::string_view name, std::string_view problem) const {
  Fail(file_, FieldPath(name), problem);
}

std::string JsonFieldReader::FieldPath(std::string_view name) const {
  // A single value has no keys of its own, so the name passed in is ignored and errors show the
  // element's path, such as "items[2]".
  if (single_) return where_;
  return where_.empty() ? std::string(name) : where_ + "." + std::string(name);
}

const json* JsonFieldReader::Lookup(std::string_view name) {
  // In single mode every name finds the same value, which lets a list element be read with the
  // ordinary visitor methods.
  if (single_) return &json_;
  auto found = json_.find(name);
  if (found == json_.end()) return nullptr;
  // Marked before the value is checked: consumed means that a field of this name exists, not that
  // its value was good.
  consumed_.emplace(name);
  return &*found;
}

void JsonFieldReader::Finish() const {
  // A single value has no key set to compare, and it may not even be an object.
  if (single_) return;
  for (const auto& [key, value] : json_.items())
    if (!consumed_.contains(key)) Fail(key, "no such field");
}

void JsonFieldReader::Value(std::string_view name, bool& value) {
  if (const json* v = Lookup(name)) {
    if (!v->is_boolean()) Fail(name, "expected true or false");
    value = v->get<bool>();
  }
}

// Shared by the integer overloads. A fraction, a text or a null ends in the same range message as
// a number that is too large; 300 for a uint8 field gives "expected a whole number from 0 to 255".
template <class Int>
void JsonFieldReader::Integer(std::string_view name, Int& value) {
  const json* v = Lookup(name);
  if (!v) return;
  auto outOfRange = [&] {
    Fail(name, "expected a whole number from " + std::to_string(std::numeric_limits<Int>::min()) + " to " +
                   std::to_string(std::numeric_limits<Int>::max()));
  };
  // The JSON library stores non-negative literals as unsigned and negative ones as signed, so both
  // forms are handled. The unsigned one is tested first because is_number_integer is true for it
  // as well.
  if (v->is_number_unsigned()) {
    auto n = v->get<std::uint64_t>();
    // Compared as 64-bit before the cast, since narrowing first would wrap 300 to 44 and hide the
    // overflow.
    if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) outOfRange();
    value = static_cast<Int>(n);
  } else if (v->is_number_integer()) {
    auto n = v->get<std::int64_t>();
    if constexpr (std::is_unsigned_v<Int>) {
      if (n < 0) outOfRange();
    } else if (n < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
               n > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
      outOfRange();
    }
    value = static_cast<Int>(n);
  } else {
    outOfRange();
  }
}

void JsonFieldReader::Value(std::string_view name, std::int32_t& value) { Integer(name, value); }
void JsonFieldReader::Value(std::string_view name, std::uint32_t& value) { Integer(name, value); }
void JsonFieldReader::Value(std::string_view name, std::int64_t& value) { Integer(name, value); }
void JsonFieldReader::Value(std::string_view name, std::uint8_t& value) { Integer(name, value); }
void JsonFieldReader::Value(std::string_view name, std::uint16_t& value) { Integer(name, value); }

// Converts one number for the float, vector, rotation and colour fields. It takes the value itself
// rather than looking it up, so array elements can be passed under the name of their field.
float JsonFieldReader::Number(std::string_view name, const json& value) const {
  if (!value.is_number()) Fail(name, "expected a number");
  double d = value.get<double>();
  // The range is checked as a double: 1e39 is finite there but lies beyond the largest float, and
  // casting it would be undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(name, "number out of range");
  return static_cast<float>(d);
}

void JsonFieldReader::Value(std::string_view name, float& value) {
  if (const json* v = Lookup(name)) value = Number(name, *v);
}

void JsonFieldReader::Value(std::string_view name, double& value) {
  if (const json* v = Lookup(name)) {
    if (!v->is_number()) Fail(name, "expected a number");
    value = v->get<double>();
  }
}

void JsonFieldReader::Value(std::string_view name, std::string& value) {
  if (const json* v = Lookup(name)) {
    // An explicit null empties the text, while a missing key keeps the default.
    if (v->is_null()) {
      value.clear();
    } else if (v->is_string()) {
      value = v->get<std::string>();
    } else {
      Fail(name, "expected a text");
    }
  }
}

void JsonFieldReader::Value(std::string_view name, Vector2& value) {
  if (const json* v = Lookup(name)) {
    if (!v->is_array() || v->size() != 2) Fail(name, "expected [x, y]");
    value = {Number(name, (*v)[0]), Number(name, (*v)[1])};
  }
}

void JsonFieldReader::Value(std::string_view name, Vector3& value) {
  if (const json* v = Lookup(name)) {
    // With two elements z is set to 0, not left at its default: [3, 4] gives (3, 4, 0).
    if (!v->is_array() || v->size() < 2 || v->size() > 3) Fail(name, "expected [x, y] or [x, y, z]");
    value = {Number(name, (*v)[0]), Number(name, (*v)[1]), v->size() == 3 ? Number(name, (*v)[2]) : 0.0f};
  }
}

// A bare number and three Euler angles meet in the same conversion, so 90 and [0, 0, 90] give the
// same rotation.
void JsonFieldReader::Value(std::string_view name, Quaternion& value) {
  if (const json* v = Lookup(name)) {
    if (v->is_number()) {
      value = Quaternion::Euler(0, 0, Number(name, *v));  // a 2D rotation about z
    } else if (v->is_array() && v->size() == 3) {
      value = Quaternion::Euler(Number(name, (*v)[0]), Number(name, (*v)[1]), Number(name, (*v)[2]));
    } else {
      Fail(name, "expected an angle in degrees or Euler angles [x, y, z]");
    }
  }
}

namespace {

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& text, Color32& out) {
  // Writes to out only on success; the Color32 overload relies on this when it passes the field
  // itself.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Alpha starts opaque and stays so when the text has only six digits.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  // Runs three or four times, for 7 or 9 characters. In "#FF8000" the pair at i = 1 is text[3] and
  // text[4], "80", which gives 8 * 16 + 0 = 128.
  for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
    int hi = nibble(text[1 + 2 * i]), lo = nibble(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

void JsonFieldReader::Value(std::string_view name, Color& value) {
  if (const json* v = Lookup(name)) {
    Color32 hex;
    // A text that is no valid hex colour falls through to the last branch and raises there, as it
    // is no array either.
    if (v->is_string() && ParseHexColor(v->get<std::string>(), hex)) {
      value = Color::FromColor32(hex);
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
      value = {Number(name, (*v)[0]), Number(name, (*v)[1]), Number(name, (*v)[2]),
               v->size() == 4 ? Number(name, (*v)[3]) : 1.0f};
    } else {
      Fail(name, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1");
    }
  }
}

void JsonFieldReader::Value(std::string_view name, Color32& value) {
  if (const json* v = Lookup(name)) {
    if (v->is_string() && ParseHexColor(v->get<std::string>(), value)) return;
    if (!v->is_array() || (v->size() != 3 && v->size() != 4)) Fail(name, "expected \"#RRGGBB\" or [r, g, b, a]");
    // Channels are gathered here first, so a bad one raises before the field is touched; a list of
    // three keeps alpha at 255.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < v->size(); ++i) {
      const json& c = (*v)[i];
      if (!c.is_number_integer() || c.get<std::int64_t>() < 0 || c.get<std::int64_t>() > 255)
        Fail(name, "colour channels are whole numbers from 0 to 255");
      channels[i] = static_cast<std::uint8_t>(c.get<std::int64_t>());
    }
    value = {channels[0], channels[1], channels[2], channels[3]};
  }
}

// Names are accepted only if the slot can parse them. A number is stored as it is, without a check
// that the enum has such a value.
void JsonFieldReader::Enum(std::string_view name, EnumSlot& slot) {
  const json* v = Lookup(name);
  if (!v) return;
  if (v->is_string() && slot.parse) {
    auto parsed = slot.parse(v->get<std::string>());
    if (!parsed) Fail(name, "unknown value \"" + v->get<std::string>() + "\"");
    slot.value = *parsed;
  } else if (v->is_number_integer()) {
    slot.value = v->get<std::int64_t>();
  } else {
    Fail(name, slot.parse ? "expected a name or a number" : "expected a number");
  }
}

void JsonFieldReader::Struct(std::string_view name, const std::function<void(FieldVisitor&)>& fields) {
  const json* v = Lookup(name);
  if (!v) return;
  if (!v->is_object()) Fail(name, "expected an object of fields");
  // The nested reader keeps its own set of consumed keys, so its Finish reports unknown keys of
  // this object alone, with paths such as "outer.inner".
  JsonFieldReader inner(*v, file_, FieldPath(name), resolver_);
  fields(inner);
  inner.Finish();
}

void JsonFieldReader::List(std::string_view name, ListSlot& slot) {
  const json* v = Lookup(name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected a list");
  slot.resize(v->size());
  // A list of fixed length does not take the requested size, so the size is read back after resize
  // to catch a mismatch.
  if (slot.size() != v->size())
    Fail(name, "expected exactly " + std::to_string(slot.size()) + " elements");
  std::string base = FieldPath(name);
  for (std::size_t i = 0; i < v->size(); ++i) {
    std::string element = base + "[" + std::to_string(i) + "]";
    // Each element gets its own reader with its index in the path: element 2 of "items" inside
    // "shop" reports as "shop.items[2]".
    JsonFieldReader reader((*v)[i], file_, element, resolver_, SingleValue{});
    slot.visitElement(reader, element, i);
  }
}

void JsonFieldReader::ObjectRef(std::string_view name, ObjectRefSlot& slot) {
  const json* v = Lookup(name);
  if (!v) return;
  // Null clears the reference and needs no resolver, so it is accepted outside templates and
  // scenes too.
  if (v->is_null()) {
    slot.assign(nullptr);
    return;
  }
  if (!v->is_string()) Fail(name, "expected the path of an object in this template, or null");
  if (!resolver_) Fail(name, "object references are only possible inside a template or scene");
  std::string problem;
  Object* target = resolver_->Resolve(v->get<std::string>(), slot, problem);
  if (!target) Fail(name, problem);
  slot.assign(target);
}

// May load the referred asset, which reads its own fields through another reader before this call
// returns.
void JsonFieldReader::AssetRef(std::string_view name, AssetRefSlot& slot) {
  const json* v = Lookup(name);
  if (!v) return;
  if (v->is_null()) {
    slot.assign(nullptr);
    return;
  }
  if (!v->is_string()) Fail(name, slot.byPath ? "expected a resources path, or null" : "expected an asset name, or null");
  std::string problem;
  const Asset* asset = slot.byPath ? Resources::FindByPath(v->get<std::string>(), slot, problem)
                                   : Resources::FindByName(v->get<std::string>(), slot, problem);
  if (!asset) Fail(name, problem);
  slot.assign(asset);
}

}  // namespace engine
