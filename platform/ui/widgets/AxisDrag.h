#pragma once

#include <cstdint>

#include "engine/assets/EnumNames.h"
#include "ui/rect/RectTransform.h"

namespace ui {

enum class SliderDirection : std::int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// What sliders and scrollbars share: a value from 0 to 1 along one axis of an
// area, read from where the pointer is, and shown by the anchors of a fill or a
// handle.
struct AxisDrag {
  Axis axis = Axis::Horizontal;
  bool reversed = false;  // right to left, or top to bottom

  static AxisDrag Along(SliderDirection direction);

  // Where a screen point lies along the area, 0 to 1 (clamped).
  float At(RectTransform& area, engine::Vector2 screen) const;
  // Anchors the rectangle from `from` to `to` along the axis (0 to 1 across the other).
  void Anchor(RectTransform& rect, float from, float to) const;
};

inline constexpr std::array<std::string_view, 4> kSliderDirectionNames{"LeftToRight", "RightToLeft", "BottomToTop",
                                                                       "TopToBottom"};

}  // namespace ui

template <>
struct engine::EnumText<ui::SliderDirection> : engine::EnumNames<ui::SliderDirection, ui::kSliderDirectionNames> {};
