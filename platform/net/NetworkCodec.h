#pragma once

// The encoding of every type that travels: Write<T> and Read<T> of the writer and
// the reader come here. Built in: bool, integers (their width), float, double,
// enums (their underlying type), std::string (never null) and NullableString,
// std::vector<T> and std::optional<std::vector<T>> as arrays (int32 count, -1 for
// null), std::vector<std::uint8_t> and std::span<const std::uint8_t> as byte blocks,
// Vector2, Vector3, Quaternion, Color, Color32, Rect, Guid, and object references
// (NetworkIdentity*, SceneObject*, Ref<T>, NetworkObjectRef) as network ids.
//
// A value type of the game plugs in one of two ways:
//  - it lists its fields once, in wire order, and gets both directions:
//        struct Scale { std::int32_t colour = 0; double shedAt = 0;
//                       NETWORK_FIELDS(colour, shedAt) };
//  - or it registers a writer and a reader at start-up, before any message is read
//    or written (for types whose definition must not know the wire):
//        NetworkCodecs::Register<Scale>(&WriteScale, &ReadScale);
// Using a type that has neither raises std::logic_error naming it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "net/Guid.h"
#include "net/NetworkObjectRef.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"

// Inside a value type: its synchronised fields, once, in wire order.
#define NETWORK_FIELDS(...)                                            \
  auto NetworkFields() { return std::tie(__VA_ARGS__); }               \
  auto NetworkFields() const { return std::tie(__VA_ARGS__); }

namespace engine {

template <class T>
concept HasNetworkFields = requires(T& value, const T& constant) {
  value.NetworkFields();
  constant.NetworkFields();
};

template <class T>
struct RegisteredCodec {
  static inline void (*write)(NetworkWriter&, const T&) = nullptr;
  static inline T (*read)(NetworkReader&) = nullptr;
};

class NetworkCodecs {
 public:
  // Registering again replaces the pair.
  template <class T>
  static void Register(void (*write)(NetworkWriter&, const T&), T (*read)(NetworkReader&)) {
    static_assert(!HasNetworkFields<T>, "a type with NETWORK_FIELDS already has its encoding");
    RegisteredCodec<T>::write = write;
    RegisteredCodec<T>::read = read;
  }
  [[noreturn]] static void Missing(const std::type_info& type) {
    throw std::logic_error(std::string("no network encoding registered for ") + type.name());
  }
};

// A value written as a list of its fields, in order, each in its own encoding: one
// list serves the writer and the reader. `fields` takes the value (const or not)
// and returns std::tie of its fields.
template <class T, class FieldList>
void WriteFieldList(NetworkWriter& writer, const T& value, FieldList fields) {
  std::apply([&writer](const auto&... field) { (writer.Write(field), ...); }, fields(value));
}
template <class T, class FieldList>
T ReadFieldList(NetworkReader& reader, FieldList fields) {
  T value{};
  std::apply([&reader](auto&... field) { ((field = reader.Read<std::remove_cvref_t<decltype(field)>>()), ...); },
             fields(value));
  return value;
}

// The general case: listed fields, or a registered pair.
template <class T>
struct NetworkCodec {
  static_assert(!std::is_pointer_v<T>, "only pointers to NetworkIdentity and SceneObject travel, as network ids");
  static constexpr auto kListedFields = [](auto& value) { return value.NetworkFields(); };
  static void Write(NetworkWriter& writer, const T& value) {
    if constexpr (HasNetworkFields<T>) {
      WriteFieldList(writer, value, kListedFields);
    } else {
      auto* write = RegisteredCodec<T>::write;
      if (!write) NetworkCodecs::Missing(typeid(T));
      write(writer, value);
    }
  }
  static T Read(NetworkReader& reader) {
    if constexpr (HasNetworkFields<T>) {
      return ReadFieldList<T>(reader, kListedFields);
    } else {
      auto* read = RegisteredCodec<T>::read;
      if (!read) NetworkCodecs::Missing(typeid(T));
      return read(reader);
    }
  }
};

template <>
struct NetworkCodec<bool> {
  static void Write(NetworkWriter& w, bool v) { w.WriteBool(v); }
  static bool Read(NetworkReader& r) { return r.ReadBool(); }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct NetworkCodec<T> {
  using Bits = std::make_unsigned_t<T>;
  static void Write(NetworkWriter& w, T v) {
    const auto bits = static_cast<Bits>(v);
    if constexpr (sizeof(T) == 1) w.WriteByte(bits);
    else if constexpr (sizeof(T) == 2) w.WriteUInt16(bits);
    else if constexpr (sizeof(T) == 4) w.WriteUInt32(bits);
    else w.WriteUInt64(bits);
  }
  static T Read(NetworkReader& r) {
    if constexpr (sizeof(T) == 1) return static_cast<T>(r.ReadByte());
    else if constexpr (sizeof(T) == 2) return static_cast<T>(r.ReadUInt16());
    else if constexpr (sizeof(T) == 4) return static_cast<T>(r.ReadUInt32());
    else return static_cast<T>(r.ReadUInt64());
  }
};

template <class T>
  requires std::is_enum_v<T>
struct NetworkCodec<T> {
  using Underlying = std::underlying_type_t<T>;
  static void Write(NetworkWriter& w, T v) { NetworkCodec<Underlying>::Write(w, static_cast<Underlying>(v)); }
  static T Read(NetworkReader& r) { return static_cast<T>(NetworkCodec<Underlying>::Read(r)); }
};

template <>
struct NetworkCodec<float> {
  static void Write(NetworkWriter& w, float v) { w.WriteFloat(v); }
  static float Read(NetworkReader& r) { return r.ReadFloat(); }
};

template <>
struct NetworkCodec<double> {
  static void Write(NetworkWriter& w, double v) { w.WriteDouble(v); }
  static double Read(NetworkReader& r) { return r.ReadDouble(); }
};

template <>
struct NetworkCodec<std::string> {
  static void Write(NetworkWriter& w, const std::string& v) { w.WriteString(std::string_view(v)); }
  static std::string Read(NetworkReader& r) { return r.ReadString().value_or(std::string()); }
};

// Written only: a view cannot outlive the bytes it was read from.
template <>
struct NetworkCodec<std::string_view> {
  static void Write(NetworkWriter& w, std::string_view v) { w.WriteString(v); }
};

template <>
struct NetworkCodec<NullableString> {
  static void Write(NetworkWriter& w, const NullableString& v) { w.WriteString(v); }
  static NullableString Read(NetworkReader& r) { return r.ReadString(); }
};

// Byte arrays travel as byte blocks, not as arrays of bytes.
template <>
struct NetworkCodec<std::span<const std::uint8_t>> {
  static void Write(NetworkWriter& w, std::span<const std::uint8_t> v) { w.WriteBytesAndSize(v); }
  // A view into the reader's bytes; the null block reads as empty.
  static std::span<const std::uint8_t> Read(NetworkReader& r) {
    return r.ReadBytesAndSize().value_or(std::span<const std::uint8_t>());
  }
};

template <>
struct NetworkCodec<std::vector<std::uint8_t>> {
  static void Write(NetworkWriter& w, const std::vector<std::uint8_t>& v) { w.WriteBytesAndSize(v); }
  static std::vector<std::uint8_t> Read(NetworkReader& r) {
    auto block = r.ReadBytesAndSize();
    return block ? std::vector<std::uint8_t>(block->begin(), block->end()) : std::vector<std::uint8_t>();
  }
};

template <>
struct NetworkCodec<std::optional<std::vector<std::uint8_t>>> {
  static void Write(NetworkWriter& w, const std::optional<std::vector<std::uint8_t>>& v) {
    if (v) w.WriteBytesAndSize(*v);
    else w.WriteBytesAndSize(std::nullopt);
  }
  static std::optional<std::vector<std::uint8_t>> Read(NetworkReader& r) {
    auto block = r.ReadBytesAndSize();
    if (!block) return std::nullopt;
    return std::vector<std::uint8_t>(block->begin(), block->end());
  }
};

namespace codec_detail {

template <class T>
void WriteArray(NetworkWriter& w, const std::vector<T>& elements) {
  if (elements.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw NetworkWriteError("an array of " + std::to_string(elements.size()) + " elements is too long");
  w.WriteInt32(static_cast<std::int32_t>(elements.size()));
  for (const T& element : elements) w.Write(element);
}

// None for a negative count.
template <class T>
std::optional<std::vector<T>> ReadArray(NetworkReader& r) {
  const std::int32_t count = r.ReadInt32();
  if (count < 0) return std::nullopt;
  if (static_cast<std::size_t>(count) > r.remaining())
    throw EndOfDataError("an array of " + std::to_string(count) + " elements is too large for the " +
                         std::to_string(r.remaining()) + " bytes left");
  std::vector<T> elements;
  elements.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) elements.push_back(r.Read<T>());
  return elements;
}

}  // namespace codec_detail

template <class T>
struct NetworkCodec<std::vector<T>> {
  static void Write(NetworkWriter& w, const std::vector<T>& v) { codec_detail::WriteArray(w, v); }
  // The null array reads as empty.
  static std::vector<T> Read(NetworkReader& r) { return codec_detail::ReadArray<T>(r).value_or(std::vector<T>()); }
};

template <class T>
struct NetworkCodec<std::optional<std::vector<T>>> {
  static void Write(NetworkWriter& w, const std::optional<std::vector<T>>& v) {
    if (v) codec_detail::WriteArray(w, *v);
    else w.WriteInt32(-1);
  }
  static std::optional<std::vector<T>> Read(NetworkReader& r) { return codec_detail::ReadArray<T>(r); }
};

template <>
struct NetworkCodec<Vector2> {
  static constexpr auto fields = [](auto& v) { return std::tie(v.x, v.y); };
  static void Write(NetworkWriter& w, const Vector2& v) { WriteFieldList(w, v, fields); }
  static Vector2 Read(NetworkReader& r) { return ReadFieldList<Vector2>(r, fields); }
};

template <>
struct NetworkCodec<Vector3> {
  static constexpr auto fields = [](auto& v) { return std::tie(v.x, v.y, v.z); };
  static void Write(NetworkWriter& w, const Vector3& v) { WriteFieldList(w, v, fields); }
  static Vector3 Read(NetworkReader& r) { return ReadFieldList<Vector3>(r, fields); }
};

template <>
struct NetworkCodec<Quaternion> {
  static constexpr auto fields = [](auto& v) { return std::tie(v.x, v.y, v.z, v.w); };
  static void Write(NetworkWriter& w, const Quaternion& v) { WriteFieldList(w, v, fields); }
  static Quaternion Read(NetworkReader& r) { return ReadFieldList<Quaternion>(r, fields); }
};

template <>
struct NetworkCodec<Color> {
  static constexpr auto fields = [](auto& v) { return std::tie(v.r, v.g, v.b, v.a); };
  static void Write(NetworkWriter& w, const Color& v) { WriteFieldList(w, v, fields); }
  static Color Read(NetworkReader& r) { return ReadFieldList<Color>(r, fields); }
};

template <>
struct NetworkCodec<Color32> {
  static constexpr auto fields = [](auto& v) { return std::tie(v.r, v.g, v.b, v.a); };
  static void Write(NetworkWriter& w, const Color32& v) { WriteFieldList(w, v, fields); }
  static Color32 Read(NetworkReader& r) { return ReadFieldList<Color32>(r, fields); }
};

template <>
struct NetworkCodec<Rect> {
  static constexpr auto fields = [](auto& v) { return std::tie(v.x, v.y, v.width, v.height); };
  static void Write(NetworkWriter& w, const Rect& v) { WriteFieldList(w, v, fields); }
  static Rect Read(NetworkReader& r) { return ReadFieldList<Rect>(r, fields); }
};

template <>
struct NetworkCodec<Guid> {
  static void Write(NetworkWriter& w, const Guid& g) { w.WriteBytes(g.bytes); }
  static Guid Read(NetworkReader& r) {
    Guid g;
    const auto bytes = r.ReadBytes(g.bytes.size());
    std::copy(bytes.begin(), bytes.end(), g.bytes.begin());
    return g;
  }
};

template <>
struct NetworkCodec<NetworkObjectRef> {
  static void Write(NetworkWriter& w, const NetworkObjectRef& v) { w.WriteUInt32(v.netId); }
  // The id is kept as it came: it resolves when read.
  static NetworkObjectRef Read(NetworkReader& r) { return NetworkObjectRef(r.ReadUInt32()); }
};

template <>
struct NetworkCodec<NetworkIdentity*> {
  static void Write(NetworkWriter& w, const NetworkIdentity* v) { w.WriteNetworkIdentity(v); }
  static NetworkIdentity* Read(NetworkReader& r) { return r.ReadNetworkIdentity(); }
};

template <>
struct NetworkCodec<SceneObject*> {
  static void Write(NetworkWriter& w, const SceneObject* v) { w.WriteSceneObject(v); }
  static SceneObject* Read(NetworkReader& r) { return r.ReadSceneObject(); }
};

template <>
struct NetworkCodec<const NetworkIdentity*> {
  static void Write(NetworkWriter& w, const NetworkIdentity* v) { w.WriteNetworkIdentity(v); }
  static const NetworkIdentity* Read(NetworkReader& r) { return r.ReadNetworkIdentity(); }
};

template <>
struct NetworkCodec<const SceneObject*> {
  static void Write(NetworkWriter& w, const SceneObject* v) { w.WriteSceneObject(v); }
  static const SceneObject* Read(NetworkReader& r) { return r.ReadSceneObject(); }
};

// A handle to a networked object, its identity or one of its components.
template <class T>
struct NetworkCodec<Ref<T>> {
  static void Write(NetworkWriter& w, const Ref<T>& v) {
    T* target = v.get();
    if constexpr (std::is_same_v<T, SceneObject>) w.WriteSceneObject(target);
    else w.WriteSceneObject(target ? &target->sceneObject() : nullptr);
  }
  static Ref<T> Read(NetworkReader& r) {
    SceneObject* object = r.ReadSceneObject();
    if constexpr (std::is_same_v<T, SceneObject>) return Ref<T>(object);
    else return Ref<T>(object ? object->GetComponent<T>() : nullptr);
  }
};

template <class T>
void NetworkWriter::Write(const T& value) {
  NetworkCodec<std::remove_cvref_t<T>>::Write(*this, value);
}

template <class T>
T NetworkReader::Read() {
  return NetworkCodec<T>::Read(*this);
}

}  // namespace engine
