#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/Utf8.h"

namespace engine {

// The name hash behind message ids, remote-call ids and the identities of data
// assets. It must never depend on platform, process or seed: h = 23, then
// h = h * 31 + u for each UTF-16 code unit u of the name (a surrogate pair for
// characters beyond the basic plane, U+FFFD for broken UTF-8), wrapping at 32 bits.
constexpr std::int32_t StableHash(std::string_view utf8Name) {
  std::uint32_t hash = 23;
  utf8::ForEachUtf16Unit(utf8Name, [&hash](char16_t unit) { hash = hash * 31u + unit; });
  return static_cast<std::int32_t>(hash);
}

}  // namespace engine
