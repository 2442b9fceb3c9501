/*
 * Maps a pointer position to a value along an area, and a value range to anchors, applying the
 * same axis and reversal in both directions.
 */
#include "ui/widgets/AxisDrag.h"

#include "engine/math/Mathf.h"

namespace ui {

AxisDrag AxisDrag::Along(SliderDirection direction) {
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  return {vertical ? Axis::Vertical : Axis::Horizontal, reversed};
}

float AxisDrag::At(RectTransform& area, engine::Vector2 screen) const {
  engine::Vector2 local = area.ScreenToLocal(screen);
  engine::Rect r = area.rect();
  bool across = axis == Axis::Horizontal;
  float length = across ? r.width : r.height;
  // Written as a negation so that a NaN length is caught too; the result is then 0 even when
  // reversed.
  if (!(length > 0) || !local.IsFinite()) return 0;
  float t = engine::Mathf::Clamp01(((across ? local.x - r.x : local.y - r.y)) / length);
  return reversed ? 1 - t : t;
}

void AxisDrag::Anchor(RectTransform& rect, float from, float to) const {
  // Mirrors the range and swaps its ends to keep their order: 0.2 to 0.5 becomes 0.5 to 0.8.
  if (reversed) {
    float start = 1 - to;
    to = 1 - from;
    from = start;
  }
  bool across = axis == Axis::Horizontal;
  rect.anchorMin(across ? engine::Vector2{from, 0} : engine::Vector2{0, from});
  rect.anchorMax(across ? engine::Vector2{to, 1} : engine::Vector2{1, to});
}

}  // namespace ui
