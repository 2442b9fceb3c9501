#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/assets/Fields.h"

namespace kv {

// The rarity an item definition is made with; editor data only (an item's own
// grade is Item::rarety).
enum class Rarity : std::int32_t { Basic = 0, Rare = 1, Unique = 2 };

}  // namespace kv

template <>
struct engine::EnumText<kv::Rarity> {
  static std::string_view Name(kv::Rarity rarity) {
    switch (rarity) {
      case kv::Rarity::Basic: return "Basic";
      case kv::Rarity::Rare: return "Rare";
      case kv::Rarity::Unique: return "Unique";
    }
    return {};
  }
  static std::optional<kv::Rarity> Parse(std::string_view text) {
    for (kv::Rarity rarity : {kv::Rarity::Basic, kv::Rarity::Rare, kv::Rarity::Unique})
      if (Name(rarity) == text) return rarity;
    return std::nullopt;
  }
};
