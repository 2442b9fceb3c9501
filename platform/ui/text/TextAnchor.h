#pragma once

#include <cstdint>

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

}  // namespace ui
