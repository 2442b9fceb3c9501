#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

// An enum's values and the names data files write them with, for the EnumText
// specialisations: look-ups both ways in one table.
template <class E, std::size_t N>
constexpr std::string_view EnumName(const std::pair<E, std::string_view> (&table)[N], E value) {
  for (const auto& [entry, name] : table)
    if (entry == value) return name;
  return {};
}

template <class E, std::size_t N>
constexpr std::optional<E> EnumParse(const std::pair<E, std::string_view> (&table)[N], std::string_view text) {
  for (const auto& [entry, name] : table)
    if (name == text) return entry;
  return std::nullopt;
}

}  // namespace engine
