#pragma once

#include <string_view>

namespace kv {

// The server made the requested character (server to client).
struct CharacterCreateFinishMsg {
  static constexpr std::string_view messageName = "CharacterCreateFinishMsg";
};

}  // namespace kv
