#pragma once

#include <cstdint>

#include "engine/assets/EnumNames.h"

namespace ui {

// Where a text sits in its rectangle, or children in a layout group.
enum class TextAnchor : std::int32_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// 0, 0.5 or 1 across (left to right) and down (top to bottom).
inline float AnchorAcross(TextAnchor anchor) { return static_cast<int>(anchor) % 3 * 0.5f; }
inline float AnchorDown(TextAnchor anchor) { return static_cast<int>(anchor) / 3 * 0.5f; }

inline constexpr std::array<std::string_view, 9> kTextAnchorNames{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

}  // namespace ui

template <>
struct engine::EnumText<ui::TextAnchor> : engine::EnumNames<ui::TextAnchor, ui::kTextAnchorNames> {};
