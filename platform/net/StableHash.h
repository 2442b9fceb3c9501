#pragma once

#include <cstdint>
#include <string_view>

#include "net/Utf8Decoder.h"

namespace engine {

// The name hash that identifies messages and remote calls on the wire. It must
// never depend on platform, process or seed: h = 23, then h = h * 31 + u for each
// UTF-16 code unit u of the name (a surrogate pair for characters beyond the basic
// plane), wrapping at 32 bits. The game computes its definition hashes the same
// way; both are compared by a test of the game.
constexpr std::int32_t StableHash(std::string_view utf8Name) {
  std::uint32_t hash = 23;
  std::size_t at = 0;
  while (at < utf8Name.size()) {
    const char32_t c = utf8::DecodeNext(utf8Name, at);
    if (c < 0x10000) {
      hash = hash * 31u + static_cast<std::uint32_t>(c);
    } else {
      const std::uint32_t offset = static_cast<std::uint32_t>(c) - 0x10000u;
      hash = hash * 31u + (0xD800u + (offset >> 10));
      hash = hash * 31u + (0xDC00u + (offset & 0x3FFu));
    }
  }
  return static_cast<std::int32_t>(hash);
}

// A message's id: the low 16 bits of the hash of its type name.
constexpr std::uint16_t MessageIdOf(std::string_view typeName) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(StableHash(typeName)) & 0xFFFFu);
}

// A remote call's id: hash(declaring class) * 503 + hash(method name), wrapping.
constexpr std::int32_t RemoteCallHash(std::string_view className, std::string_view methodName) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(StableHash(className)) * 503u +
                                   static_cast<std::uint32_t>(StableHash(methodName)));
}

}  // namespace engine
