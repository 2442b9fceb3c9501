#pragma once

#include "ui/rect/RectTransform.h"

namespace ui {

// What a rectangle's layout sources say together: per property the highest
// priority that says something, the largest value among equals; nothing said is 0.
// The preferred size is never below the minimum.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, Axis axis);
  static float GetPreferredSize(const RectTransform& rect, Axis axis);
  static float GetFlexibleSize(const RectTransform& rect, Axis axis);
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace ui
