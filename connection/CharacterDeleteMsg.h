#pragma once

#include <cstdint>
#include <string_view>

#include "net/NetworkCodec.h"

namespace kv {

// The character to delete (client to server), by its place in the character list.
struct CharacterDeleteMsg {
  static constexpr std::string_view messageName = "CharacterDeleteMsg";
  std::int32_t index = 0;
  NETWORK_FIELDS(index)

  friend bool operator==(const CharacterDeleteMsg&, const CharacterDeleteMsg&) = default;
};

}  // namespace kv
