/*
 * Defines the enchant kinds and their conversion to and from text.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/assets/Fields.h"

namespace kv {

// Which enchant level a rune raises; also the byte of Item::enchant that holds it.
enum class EnchantType : std::uint8_t { Strenght = 0, Defense = 1, Agility = 2, Stamina = 3 };

}  // namespace kv

template <>
struct engine::EnumText<kv::EnchantType> {
  static std::string_view Name(kv::EnchantType type) {
    switch (type) {
      case kv::EnchantType::Strenght: return "Strenght";
      case kv::EnchantType::Defense: return "Defense";
      case kv::EnchantType::Agility: return "Agility";
      case kv::EnchantType::Stamina: return "Stamina";
    }
    // Reached only by a value outside the enumerators, such as one cast from a stray byte.
    return {};
  }
  static std::optional<kv::EnchantType> Parse(std::string_view text) {
    // Compares with Name, so each spelling stands in one place and must match exactly: "defense"
    // gives nullopt. A new kind has to join this list as well as the switch.
    for (auto type : {kv::EnchantType::Strenght, kv::EnchantType::Defense, kv::EnchantType::Agility,
                      kv::EnchantType::Stamina})
      if (Name(type) == text) return type;
    return std::nullopt;
  }
};
