#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier: the asset id of a spawnable template. It travels as its
// 16 bytes in the order of its text form, "8-4-4-4-12" hexadecimal digits.
struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  bool empty() const { return bytes == std::array<std::uint8_t, 16>{}; }
  // Hex digits of either case in the 8-4-4-4-12 form; none for anything else.
  static std::optional<Guid> Parse(std::string_view text);
  // Lower-case 8-4-4-4-12 form.
  std::string ToString() const;

  friend bool operator==(const Guid&, const Guid&) = default;
  friend auto operator<=>(const Guid&, const Guid&) = default;
};

}  // namespace engine
