#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/items/ItemSlot.h"
#include "net/NetworkCodec.h"

namespace kv {

// The account's characters (server to client), shown as previews in the lobby.
struct CharactersAvailableMsg {
  static constexpr std::string_view messageName = "CharactersAvailableMsg";

  // What the lobby shows of one character. Its encoding is registered at start-up.
  struct CharacterPreview {
    std::string name;
    std::int32_t level = 0;
    std::string className;
    std::vector<ItemSlot> equipment;

    friend bool operator==(const CharacterPreview&, const CharacterPreview&) = default;
  };

  std::vector<CharacterPreview> characters;
  NETWORK_FIELDS(characters)

  friend bool operator==(const CharactersAvailableMsg&, const CharactersAvailableMsg&) = default;
};

}  // namespace kv
