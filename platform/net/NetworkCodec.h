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
//  - or it registers its codec (a writer, and a reader into a value) at start-up, before any
//    message is read or written (for types whose definition must not know the wire):
//        NetworkCodecs::Register<Scale, ScaleCodec>();
// Using a type that has neither raises std::logic_error naming it.

#include <algorithm>
#include <bit>
#include <concepts>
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
#include <utility>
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
struct NetworkCodec;

template <class T>
concept HasNetworkFields = requires(T& value, const T& constant) {
  value.NetworkFields();
  constant.NetworkFields();
};

// A value of a fixed number of bytes (numbers, enums, object references...): its
// codec has kWireSize, Put and Get.
template <class T>
concept FixedWidth = requires(const T& value, T& into, NetworkWriter::Cursor& out, NetworkReader::Cursor& in) {
  { NetworkCodec<T>::kWireSize } -> std::convertible_to<std::size_t>;
  NetworkCodec<T>::Put(out, value);
  NetworkCodec<T>::Get(in, into);
};

// A codec that reads its value from a record's cursor: it knows the bytes the
// value takes at least (kMinWireSize), and its Get checks whatever it takes
// beyond them (a string's text).
template <class Codec, class T>
concept ReadsFromCursor = requires(T& into, NetworkReader::Cursor& in) {
  { Codec::kMinWireSize } -> std::convertible_to<std::size_t>;
  Codec::Get(in, into);
};
// A run of such fields in a record, and an array of such values, is checked once.
template <class T>
concept CursorReadable = FixedWidth<T> || ReadsFromCursor<NetworkCodec<T>, T>;

// A value whose bytes are known before it is written: fixed-width, or with a
// WireSize (raising NetworkWriteError for a value the wire refuses) and a Put.
// A record made only of such values is measured and written after one check for
// room (WriteFieldList).
template <class T>
concept Placeable = FixedWidth<T> || requires(const T& value, NetworkWriter::Cursor& at) {
  { NetworkCodec<T>::WireSize(value) } -> std::same_as<std::size_t>;
  NetworkCodec<T>::Put(at, value);
};

namespace codec_detail {

template <class T>
std::size_t WireSizeOf(const T& value) {
  if constexpr (FixedWidth<T>) return NetworkCodec<T>::kWireSize;
  else return NetworkCodec<T>::WireSize(value);
}

template <class Tuple>
struct AllPlaceable : std::false_type {};
template <class... F>
struct AllPlaceable<std::tuple<F...>> : std::bool_constant<(Placeable<std::remove_cvref_t<F>> && ...)> {};

template <class Tuple, std::size_t I>
using FieldAt = std::remove_cvref_t<std::tuple_element_t<I, Tuple>>;

template <class Codec>
constexpr std::size_t MinWireSize() {
  if constexpr (requires { Codec::kWireSize; }) return Codec::kWireSize;
  else return Codec::kMinWireSize;
}

// A value read from a cursor in two steps: Take reads its bytes (checking any
// beyond the record's fixed ones) without touching the value, then Assign puts
// what was taken into the value. A record thus makes all its reads before its
// writes, and a new element is written about once. A codec with only Get (a
// plain value) takes a copy, which is assigned.
template <class Codec>
concept TakesInTwoSteps = requires(NetworkReader::Cursor& at) { Codec::Take(at); };

template <class Codec, class T>
[[gnu::always_inline]] inline auto TakeWith(NetworkReader::Cursor& at) {
  if constexpr (TakesInTwoSteps<Codec>) {
    return Codec::Take(at);
  } else {
    T value{};
    Codec::Get(at, value);
    return value;
  }
}
template <class Codec, class T, class Taken>
[[gnu::always_inline]] inline void AssignWith(const Taken& taken, T& value) {
  if constexpr (TakesInTwoSteps<Codec>) Codec::Assign(taken, value);
  else value = taken;
}

// The end of the run of cursor-read fields that starts at I, and the bytes it takes at least.
template <class Tuple, std::size_t I>
constexpr std::size_t RunEnd() {
  if constexpr (I < std::tuple_size_v<Tuple>) {
    if constexpr (CursorReadable<FieldAt<Tuple, I>>) return RunEnd<Tuple, I + 1>();
  }
  return I;
}
template <class Tuple, std::size_t I, std::size_t End>
constexpr std::size_t RunBytes() {
  if constexpr (I < End) return MinWireSize<NetworkCodec<FieldAt<Tuple, I>>>() + RunBytes<Tuple, I + 1, End>();
  else return 0;
}

template <std::size_t I, class Tuple>
[[gnu::always_inline]] inline void ReadFieldsFrom(NetworkReader& reader, Tuple& fields) {
  if constexpr (I < std::tuple_size_v<Tuple>) {
    if constexpr (CursorReadable<FieldAt<Tuple, I>>) {
      constexpr std::size_t end = RunEnd<Tuple, I>();
      NetworkReader::Cursor at = reader.ReadFixed(RunBytes<Tuple, I, end>());
      [&]<std::size_t... K>(std::index_sequence<K...>) {
        (NetworkCodec<FieldAt<Tuple, I + K>>::Get(at, std::get<I + K>(fields)), ...);
      }(std::make_index_sequence<end - I>{});
      ReadFieldsFrom<end>(reader, fields);
    } else {
      reader.ReadInto(std::get<I>(fields));
      ReadFieldsFrom<I + 1>(reader, fields);
    }
  }
}

// Appends `count` elements (a count no larger than the bytes left), each read
// in place as soon as it is made (while it is in the cache).
template <class T, class Read>
void AppendRead(std::vector<T>& elements, std::size_t count, Read&& read) {
  elements.reserve(elements.size() + count);
  for (std::size_t i = 0; i < count; ++i) read(elements.emplace_back());
}
// The same from one cursor, checked once for the bytes the elements take at
// least before any room is made; each element's bytes are taken before it is made.
template <class Codec, class T>
void AppendFromCursor(NetworkReader& r, std::vector<T>& elements, std::size_t count) {
  NetworkReader::Cursor at = r.ReadFixed(count * MinWireSize<Codec>());
  // With the room made here no element moves, so each is written where it is
  // made and its initial values go where the read ones overwrite them.
  elements.reserve(elements.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto taken = TakeWith<Codec, T>(at);
    T* element = elements.data() + elements.size();
    elements.emplace_back();
    AssignWith<Codec>(taken, *element);
  }
}

}  // namespace codec_detail

template <class T>
struct RegisteredCodec {
  static inline void (*write)(NetworkWriter&, const T&) = nullptr;
  static inline void (*readInto)(NetworkReader&, T&) = nullptr;
  // Arrays of them, one call for all the elements.
  static inline void (*writeElements)(NetworkWriter&, std::span<const T>) = nullptr;
  static inline void (*readElements)(NetworkReader&, std::vector<T>&, std::size_t count) = nullptr;
};

class NetworkCodecs {
 public:
  // The codec has Write(writer, value) and ReadInto(reader, value), which reads
  // into a value that is new or reused; with kMinWireSize and Get(cursor, value)
  // (a FieldListCodec of such fields has them) arrays are checked once and read
  // from one cursor; with Take and Assign as well (see TakeWith) each element's
  // bytes are read before it is made. Arrays are read element after element.
  // Registering again replaces the codec.
  template <class T, class Codec>
  static void Register() {
    static_assert(!HasNetworkFields<T>, "a type with NETWORK_FIELDS already has its encoding");
    RegisteredCodec<T>::write = &Codec::Write;
    RegisteredCodec<T>::readInto = &Codec::ReadInto;
    // The codec is known here, so the loops over arrays call it directly.
    RegisteredCodec<T>::writeElements = [](NetworkWriter& w, std::span<const T> elements) {
      for (const T& element : elements) Codec::Write(w, element);
    };
    RegisteredCodec<T>::readElements = [](NetworkReader& r, std::vector<T>& elements, std::size_t count) {
      if constexpr (ReadsFromCursor<Codec, T>)
        codec_detail::AppendFromCursor<Codec>(r, elements, count);
      else
        codec_detail::AppendRead(elements, count, [&r](T& element) { Codec::ReadInto(r, element); });
    };
  }
  [[noreturn]] static void Missing(const std::type_info& type) {
    throw std::logic_error(std::string("no network encoding registered for ") + type.name());
  }
};

// A value written as a list of its fields, in order, each in its own encoding: one
// list serves the writer and the reader. `fields` takes the value (const or not)
// and returns a tuple of its fields (std::tie, or wrappers such as EmptyAsNull).
// When every field is placeable the record is measured and written in one go.
template <class T, class FieldList>
[[gnu::always_inline]] inline void WriteFieldList(NetworkWriter& writer, const T& value, FieldList fields) {
  const auto tied = fields(value);
  if constexpr (codec_detail::AllPlaceable<std::remove_const_t<decltype(tied)>>::value) {
    const std::size_t size =
        std::apply([](const auto&... field) { return (std::size_t{0} + ... + codec_detail::WireSizeOf(field)); }, tied);
    NetworkWriter::Cursor at = writer.Reserve(size);
    std::apply([&at](const auto&... field) { (NetworkCodec<std::remove_cvref_t<decltype(field)>>::Put(at, field), ...); },
               tied);
  } else {
    std::apply([&writer](const auto&... field) { (writer.Write(field), ...); }, tied);
  }
}
// Reads the fields into the value, in place.
template <class T, class FieldList>
[[gnu::always_inline]] inline void ReadFieldsInto(NetworkReader& reader, T& value, FieldList fields) {
  auto tied = fields(value);
  codec_detail::ReadFieldsFrom<0>(reader, tied);
}
template <class T, class FieldList>
T ReadFieldList(NetworkReader& reader, FieldList fields) {
  T value{};
  ReadFieldsInto(reader, value, fields);
  return value;
}

namespace codec_detail {

template <class Tuple>
struct AllCursorReadable : std::false_type {};
template <class... F>
struct AllCursorReadable<std::tuple<F...>> : std::bool_constant<(CursorReadable<std::remove_cvref_t<F>> && ...)> {};

// A record whose fields are all read from a cursor is read from one itself.
template <class T, auto Fields, bool = AllCursorReadable<decltype(Fields(std::declval<T&>()))>::value>
struct FieldsOnCursor {};
template <class T, auto Fields>
struct FieldsOnCursor<T, Fields, true> {
  using Tuple = decltype(Fields(std::declval<T&>()));
  static constexpr std::size_t kMinWireSize = RunBytes<Tuple, 0, std::tuple_size_v<Tuple>>();
  // What each field takes, in wire order (the braces keep the order).
  [[gnu::always_inline]] static auto Take(NetworkReader::Cursor& at) {
    return [&at]<std::size_t... K>(std::index_sequence<K...>) {
      return std::tuple{TakeWith<NetworkCodec<FieldAt<Tuple, K>>, FieldAt<Tuple, K>>(at)...};
    }(std::make_index_sequence<std::tuple_size_v<Tuple>>{});
  }
  // The plain values first, right behind the initial values of a new element
  // (which they then replace), and then the handles and texts, which may call out.
  template <class Taken>
  [[gnu::always_inline]] static void Assign(const Taken& taken, T& v) {
    auto tied = Fields(v);
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      (AssignIf<!kTwoSteps<K>, K>(taken, tied), ...);
      (AssignIf<kTwoSteps<K>, K>(taken, tied), ...);
    }(std::make_index_sequence<std::tuple_size_v<Tuple>>{});
  }
  static void Get(NetworkReader::Cursor& at, T& v) { Assign(Take(at), v); }

 private:
  template <std::size_t K>
  static constexpr bool kTwoSteps = TakesInTwoSteps<NetworkCodec<FieldAt<Tuple, K>>>;
  template <bool kNow, std::size_t K, class Taken, class Tied>
  [[gnu::always_inline]] static void AssignIf(const Taken& taken, Tied& tied) {
    if constexpr (kNow) AssignWith<NetworkCodec<FieldAt<Tuple, K>>>(std::get<K>(taken), std::get<K>(tied));
  }
};

}  // namespace codec_detail

// The codec of a value that is its field list.
template <class T, auto Fields>
struct FieldListCodec : codec_detail::FieldsOnCursor<T, Fields> {
  static void Write(NetworkWriter& w, const T& v) { WriteFieldList(w, v, Fields); }
  static void ReadInto(NetworkReader& r, T& v) { ReadFieldsInto(r, v, Fields); }
  static T Read(NetworkReader& r) { return ReadFieldList<T>(r, Fields); }
};

namespace codec_detail {
inline constexpr auto kListedFields = [](auto& value) { return value.NetworkFields(); };
}  // namespace codec_detail

// The general case: listed fields (below), or a registered codec.
template <class T>
struct NetworkCodec {
  static_assert(!std::is_pointer_v<T>, "only pointers to NetworkIdentity and SceneObject travel, as network ids");
  static void Write(NetworkWriter& writer, const T& value) { Registered(RegisteredCodec<T>::write)(writer, value); }
  static void ReadInto(NetworkReader& reader, T& value) { Registered(RegisteredCodec<T>::readInto)(reader, value); }
  static T Read(NetworkReader& reader) {
    T value{};
    ReadInto(reader, value);
    return value;
  }
  static void WriteElements(NetworkWriter& writer, std::span<const T> elements) {
    Registered(RegisteredCodec<T>::writeElements)(writer, elements);
  }
  static void ReadElements(NetworkReader& reader, std::vector<T>& elements, std::size_t count) {
    Registered(RegisteredCodec<T>::readElements)(reader, elements, count);
  }

 private:
  template <class Function>
  static Function Registered(Function function) {
    if (!function) NetworkCodecs::Missing(typeid(T));
    return function;
  }
};

template <HasNetworkFields T>
struct NetworkCodec<T> : FieldListCodec<T, codec_detail::kListedFields> {};

// Fixed-width values: their bytes, little-endian.
template <>
struct NetworkCodec<bool> {
  static constexpr std::size_t kWireSize = 1;
  static void Put(NetworkWriter::Cursor& at, bool v) { at.Put(static_cast<std::uint8_t>(v ? 1 : 0)); }
  // Any byte but 0 is true.
  static void Get(NetworkReader::Cursor& at, bool& v) { v = at.Get<std::uint8_t>() != 0; }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct NetworkCodec<T> {
  using Bits = std::make_unsigned_t<T>;
  static constexpr std::size_t kWireSize = sizeof(T);
  static void Put(NetworkWriter::Cursor& at, T v) { at.Put(static_cast<Bits>(v)); }
  static void Get(NetworkReader::Cursor& at, T& v) { v = static_cast<T>(at.Get<Bits>()); }
};

template <class T>
  requires std::is_enum_v<T>
struct NetworkCodec<T> {
  using Bits = std::make_unsigned_t<std::underlying_type_t<T>>;
  static constexpr std::size_t kWireSize = sizeof(T);
  static void Put(NetworkWriter::Cursor& at, T v) { at.Put(static_cast<Bits>(v)); }
  static void Get(NetworkReader::Cursor& at, T& v) { v = static_cast<T>(at.Get<Bits>()); }
};

template <class T, class Bits>
struct FloatingCodec {
  static constexpr std::size_t kWireSize = sizeof(T);
  static void Put(NetworkWriter::Cursor& at, T v) { at.Put(std::bit_cast<Bits>(v)); }
  static void Get(NetworkReader::Cursor& at, T& v) { v = std::bit_cast<T>(at.Get<Bits>()); }
};
template <>
struct NetworkCodec<float> : FloatingCodec<float, std::uint32_t> {};
template <>
struct NetworkCodec<double> : FloatingCodec<double, std::uint64_t> {};

// Strings: the size field, then the text (see NetworkWriter and NetworkReader).
struct StringCodecBase {
  static constexpr std::size_t kMinWireSize = 2;
};

// Read in two steps (see TakeWith): Take checks the text, Assign copies it.
struct TextCodecBase : StringCodecBase {
  static NetworkReader::WireText Take(NetworkReader::Cursor& at) { return at.TakeString(); }
};

template <>
struct NetworkCodec<std::string> : TextCodecBase {
  static std::size_t WireSize(const std::string& v) { return NetworkWriter::StringWireSize(v); }
  static void Put(NetworkWriter::Cursor& at, const std::string& v) { at.PutString(v); }
  // The null string reads as empty.
  static void Get(NetworkReader::Cursor& at, std::string& v) { at.GetString(v); }
  static void Assign(const NetworkReader::WireText& text, std::string& v) { text.AssignTo(v); }
  static void ReadInto(NetworkReader& r, std::string& v) { r.ReadStringInto(v); }
  static std::string Read(NetworkReader& r) {
    std::string v;
    r.ReadStringInto(v);
    return v;
  }
};

// Written only: a view cannot outlive the bytes it was read from.
template <>
struct NetworkCodec<std::string_view> {
  static std::size_t WireSize(std::string_view v) { return NetworkWriter::StringWireSize(v); }
  static void Put(NetworkWriter::Cursor& at, std::string_view v) { at.PutString(v); }
};

template <>
struct NetworkCodec<NullableString> : TextCodecBase {
  static std::size_t WireSize(const NullableString& v) { return v ? NetworkWriter::StringWireSize(*v) : 2; }
  static void Put(NetworkWriter::Cursor& at, const NullableString& v) {
    if (v) at.PutString(*v);
    else at.Put(std::uint16_t{0});
  }
  static void Get(NetworkReader::Cursor& at, NullableString& v) { Assign(Take(at), v); }
  static void Assign(const NetworkReader::WireText& text, NullableString& v) {
    if (text.null()) v.reset();
    else text.CopyTo(v ? *v : v.emplace());
  }
  static NullableString Read(NetworkReader& r) { return r.ReadString(); }
};

// A text field that travels as the null string when it is empty; the null and
// the empty string both read back as empty. In a field list: EmptyAsNull{v.name}.
template <class Text>
struct EmptyAsNull {
  Text& text;
};
template <class Text>
EmptyAsNull(Text&) -> EmptyAsNull<Text>;

template <class Text>
struct NetworkCodec<EmptyAsNull<Text>> : TextCodecBase {
  static std::size_t WireSize(const EmptyAsNull<Text>& v) {
    return v.text.empty() ? 2 : NetworkWriter::StringWireSize(v.text);
  }
  static void Put(NetworkWriter::Cursor& at, const EmptyAsNull<Text>& v) {
    if (v.text.empty()) at.Put(std::uint16_t{0});
    else at.PutString(v.text);
  }
  static void Get(NetworkReader::Cursor& at, EmptyAsNull<Text>& v) { at.GetString(v.text); }
  static void Assign(const NetworkReader::WireText& text, EmptyAsNull<Text>& v) { text.AssignTo(v.text); }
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
  if constexpr (requires { NetworkCodec<T>::WriteElements(w, std::span<const T>(elements)); })
    NetworkCodec<T>::WriteElements(w, elements);
  else
    for (const T& element : elements) w.Write(element);
}

// False, leaving the elements empty, for a negative count (the null array). The
// elements are read in place.
template <class T>
bool ReadArrayInto(NetworkReader& r, std::vector<T>& elements) {
  const std::int32_t count = r.ReadInt32();
  elements.clear();
  if (count < 0) return false;
  if (static_cast<std::size_t>(count) > r.remaining())
    throw EndOfDataError("an array of " + std::to_string(count) + " elements is too large for the " +
                         std::to_string(r.remaining()) + " bytes left");
  const auto size = static_cast<std::size_t>(count);
  if constexpr (requires { NetworkCodec<T>::ReadElements(r, elements, size); }) {
    NetworkCodec<T>::ReadElements(r, elements, size);
  } else if constexpr (CursorReadable<T>) {
    AppendFromCursor<NetworkCodec<T>>(r, elements, size);
  } else {
    AppendRead(elements, size, [&r](T& element) { r.ReadInto(element); });
  }
  return true;
}

}  // namespace codec_detail

template <class T>
struct NetworkCodec<std::vector<T>> {
  static void Write(NetworkWriter& w, const std::vector<T>& v) { codec_detail::WriteArray(w, v); }
  // The null array reads as empty.
  static void ReadInto(NetworkReader& r, std::vector<T>& v) { codec_detail::ReadArrayInto(r, v); }
  static std::vector<T> Read(NetworkReader& r) {
    std::vector<T> v;
    ReadInto(r, v);
    return v;
  }
};

template <class T>
struct NetworkCodec<std::optional<std::vector<T>>> {
  static void Write(NetworkWriter& w, const std::optional<std::vector<T>>& v) {
    if (v) codec_detail::WriteArray(w, *v);
    else w.WriteInt32(-1);
  }
  static std::optional<std::vector<T>> Read(NetworkReader& r) {
    std::vector<T> elements;
    if (!codec_detail::ReadArrayInto(r, elements)) return std::nullopt;
    return elements;
  }
};

namespace codec_detail {
inline constexpr auto kVector2Fields = [](auto& v) { return std::tie(v.x, v.y); };
inline constexpr auto kVector3Fields = [](auto& v) { return std::tie(v.x, v.y, v.z); };
inline constexpr auto kQuaternionFields = [](auto& v) { return std::tie(v.x, v.y, v.z, v.w); };
inline constexpr auto kColorFields = [](auto& v) { return std::tie(v.r, v.g, v.b, v.a); };
inline constexpr auto kRectFields = [](auto& v) { return std::tie(v.x, v.y, v.width, v.height); };
}  // namespace codec_detail

template <>
struct NetworkCodec<Vector2> : FieldListCodec<Vector2, codec_detail::kVector2Fields> {};
template <>
struct NetworkCodec<Vector3> : FieldListCodec<Vector3, codec_detail::kVector3Fields> {};
template <>
struct NetworkCodec<Quaternion> : FieldListCodec<Quaternion, codec_detail::kQuaternionFields> {};
template <>
struct NetworkCodec<Color> : FieldListCodec<Color, codec_detail::kColorFields> {};
template <>
struct NetworkCodec<Color32> : FieldListCodec<Color32, codec_detail::kColorFields> {};
template <>
struct NetworkCodec<Rect> : FieldListCodec<Rect, codec_detail::kRectFields> {};

template <>
struct NetworkCodec<Guid> {
  static constexpr std::size_t kWireSize = 16;
  static void Put(NetworkWriter::Cursor& at, const Guid& g) { at.PutBytes(g.bytes.data(), g.bytes.size()); }
  static void Get(NetworkReader::Cursor& at, Guid& g) { at.GetBytes(g.bytes.data(), g.bytes.size()); }
};

// Object references travel as the network id, 4 bytes.
template <>
struct NetworkCodec<NetworkObjectRef> {
  static constexpr std::size_t kWireSize = 4;
  static void Put(NetworkWriter::Cursor& at, const NetworkObjectRef& v) { at.Put(v.netId); }
  // The id is kept as it came: it resolves when read.
  static void Get(NetworkReader::Cursor& at, NetworkObjectRef& v) { v = NetworkObjectRef(at.Get<std::uint32_t>()); }
};

// A pointer to a networked object or to its identity.
template <class Pointee>
  requires std::is_same_v<std::remove_const_t<Pointee>, NetworkIdentity> ||
           std::is_same_v<std::remove_const_t<Pointee>, SceneObject>
struct NetworkCodec<Pointee*> {
  static constexpr std::size_t kWireSize = 4;
  static void Put(NetworkWriter::Cursor& at, const Pointee* v) { at.Put(NetworkWriter::NetIdOf(v)); }
  static void Get(NetworkReader::Cursor& at, Pointee*& v) {
    if constexpr (std::is_same_v<std::remove_const_t<Pointee>, SceneObject>) v = at.GetSceneObject();
    else v = at.GetNetworkIdentity();
  }
};

// A handle to a networked object, its identity or one of its components.
template <class T>
struct NetworkCodec<Ref<T>> {
  static constexpr std::size_t kWireSize = 4;
  static void Put(NetworkWriter::Cursor& at, const Ref<T>& v) {
    T* target = v.get();
    if constexpr (std::is_same_v<T, SceneObject>) at.Put(NetworkWriter::NetIdOf(target));
    else at.Put(NetworkWriter::NetIdOf(target ? &target->sceneObject() : nullptr));
  }
  static void Get(NetworkReader::Cursor& at, Ref<T>& v) { Assign(Take(at), v); }
  // In two steps (see TakeWith): the object, then the handle.
  static SceneObject* Take(NetworkReader::Cursor& at) { return at.GetSceneObject(); }
  static void Assign(SceneObject* object, Ref<T>& v) {
    if (!object && !v) return;  // none already, as in a new element
    if constexpr (std::is_same_v<T, SceneObject>) v = Ref<T>(object);
    else v = Ref<T>(object ? object->GetComponent<T>() : nullptr);
  }
};

template <class T>
void NetworkWriter::Write(const T& value) {
  using Value = std::remove_cvref_t<T>;
  if constexpr (Placeable<Value>) {
    Cursor at = Reserve(codec_detail::WireSizeOf(value));
    NetworkCodec<Value>::Put(at, value);
  } else {
    NetworkCodec<Value>::Write(*this, value);
  }
}

template <class T>
T NetworkReader::Read() {
  if constexpr (FixedWidth<T>) {
    T value{};
    ReadInto(value);
    return value;
  } else {
    return NetworkCodec<T>::Read(*this);
  }
}

template <class T>
void NetworkReader::ReadInto(T& value) {
  if constexpr (FixedWidth<T>) {
    Cursor at = ReadFixed(NetworkCodec<T>::kWireSize);
    NetworkCodec<T>::Get(at, value);
  } else if constexpr (requires { NetworkCodec<T>::ReadInto(*this, value); }) {
    NetworkCodec<T>::ReadInto(*this, value);
  } else {
    value = NetworkCodec<T>::Read(*this);
  }
}

}  // namespace engine
