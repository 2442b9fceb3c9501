#pragma once

#include <cstdint>
#include <string_view>

#include "net/NetworkCodec.h"

namespace kv {

// The character to enter the world with (client to server), by its place in the
// character list.
struct CharacterSelectMsg {
  static constexpr std::string_view messageName = "CharacterSelectMsg";
  std::int32_t index = 0;
  NETWORK_FIELDS(index)

  friend bool operator==(const CharacterSelectMsg&, const CharacterSelectMsg&) = default;
};

}  // namespace kv
