#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/assets/Fields.h"

namespace engine {

// How data files name the values of an enum counted from 0: specialise
//   template <> struct engine::EnumText<E> : engine::EnumNames<E, kNames> {};
// beside the enum, so that every field reader sees it.
template <class E, const auto& Names>
struct EnumNames {
  static std::string_view Name(E value) {
    auto i = static_cast<std::size_t>(value);
    return i < Names.size() ? Names[i] : std::string_view{};
  }
  static std::optional<E> Parse(std::string_view text) {
    for (std::size_t i = 0; i < Names.size(); ++i)
      if (Names[i] == text) return static_cast<E>(i);
    return std::nullopt;
  }
};

}  // namespace engine
