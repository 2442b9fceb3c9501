#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/NetworkCodec.h"

namespace kv {

// A new character (client to server): its name and the chosen entries of the
// class, body, beard and hair lists.
struct CharacterCreateMsg {
  static constexpr std::string_view messageName = "CharacterCreateMsg";
  std::string name;
  std::int32_t classIndex = 0;
  std::int32_t bodyIndex = 0;
  std::int32_t beardIndex = 0;
  std::int32_t hairIndex = 0;
  NETWORK_FIELDS(name, classIndex, bodyIndex, beardIndex, hairIndex)

  friend bool operator==(const CharacterCreateMsg&, const CharacterCreateMsg&) = default;
};

}  // namespace kv
