#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/text/StableHash.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"

namespace engine {

// A message type: a value type that declares the name its id comes from (the
// type's full name; the game's messages have no namespace) and lists its fields
// with NETWORK_FIELDS, or has none:
//   struct CharacterSelectMsg {
//     static constexpr std::string_view messageName = "CharacterSelectMsg";
//     std::int32_t index = 0;
//     NETWORK_FIELDS(index)
//   };
// On the wire a message is its uint16 id, then its fields.
template <class T>
concept NetworkMessage = std::default_initializable<T> && requires {
  { T::messageName } -> std::convertible_to<std::string_view>;
};

// A message's id: the low 16 bits of the hash of its type name.
constexpr std::uint16_t MessageIdOf(std::string_view typeName) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(StableHash(typeName)) & 0xFFFFu);
}

template <NetworkMessage T>
inline constexpr std::uint16_t MessageId = MessageIdOf(T::messageName);

template <NetworkMessage T>
void WriteMessage(NetworkWriter& writer, const T& message) {
  writer.WriteUInt16(MessageId<T>);
  if constexpr (!std::is_empty_v<T>) writer.Write(message);
}

// The fields of a message whose id has been read.
template <NetworkMessage T>
T ReadMessageFields(NetworkReader& reader) {
  if constexpr (std::is_empty_v<T>) return T{};
  else return reader.Read<T>();
}

}  // namespace engine
