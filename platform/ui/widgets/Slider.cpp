/*
 * Maps a pointer position to a value between two limits, and the value back to anchors for the
 * fill and the handle. Presses and drags pass through normalizedValue into Set, which clamps,
 * stores, redraws and then notifies. The shown fields remember what was last drawn, so
 * DetectChanges can catch a value or limit that changed without Set.
 */
#include "ui/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "ui/events/PointerEventData.h"
#include "ui/widgets/AxisDrag.h"

namespace ui {
float Slider::Clamped(float v) const {
  // The limits may be given in reverse, while std::clamp needs the low one first. With a minimum
  // of 10 and a maximum of 0, normalizedValue still runs from 0 at 10 to 1 at 0.
  float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  v = std::clamp(v, low, high);
  return wholeNumbers ? std::nearbyint(v) : v;
}

void Slider::Set(float v, bool notify) {
  // Tested before clamping, because a NaN compares false with both limits and would come through.
  if (!std::isfinite(v)) {
    engine::Log::Error("the slider \"{}\" refused a value that is not a number", name());
    return;
  }
  v = Clamped(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero.
  if (maxValue == minValue) return 0;
  return engine::Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::normalizedValue(float t) { value(minValue + (maxValue - minValue) * t); }

void Slider::UpdateVisuals() {
  shownValue_ = value_;
  shownMin_ = minValue;
  shownMax_ = maxValue;
  AxisDrag drag = AxisDrag::Along(direction);
  float t = normalizedValue();
  // The fill spans from the start to t, while the handle has both anchors at t: 2.5 between 0 and
  // 10 gives 0 to 0.25 and 0.25 to 0.25.
  if (RectTransform* fill = fillRect.get()) drag.Anchor(*fill, 0, t);
  if (RectTransform* handle = handleRect.get()) drag.Anchor(*handle, t, t);
}

void Slider::DragTo(const PointerEventData& event) {
  RectTransform* handle = handleRect.get();
  RectTransform* fill = fillRect.get();
  // The handle's parent sets the scale for the pointer, then the fill's parent, then the slider
  // itself.
  RectTransform* area = handle ? handle->parentRect() : fill ? fill->parentRect() : rectTransform();
  if (!area) area = rectTransform();
  if (area) normalizedValue(AxisDrag::Along(direction).At(*area, event.position));
}

void Slider::OnPointerDown(PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (event.button == InputButton::Left && IsInteractable()) DragTo(event);
}

void Slider::OnDrag(PointerEventData& event) {
  if (event.button == InputButton::Left && IsInteractable()) DragTo(event);
}

void Slider::OnInitializePotentialDrag(PointerEventData& event) { event.useDragThreshold = false; }

void Slider::DetectChanges() {
  Selectable::DetectChanges();
  if (value_ != shownValue_ || minValue != shownMin_ || maxValue != shownMax_) {
    // Brings a value back within limits that moved, without raising onValueChanged; one that is
    // not finite falls back to the minimum.
    value_ = std::isfinite(value_) ? Clamped(value_) : Clamped(minValue);
    UpdateVisuals();
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::Fields(engine::FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("fillRect", fillRect);
  visitor.Field("handleRect", handleRect);
  visitor.Field("direction", direction);
  visitor.Field("minValue", minValue);
  visitor.Field("maxValue", maxValue);
  visitor.Field("wholeNumbers", wholeNumbers);
  visitor.Field("value", value_);
  visitor.Field("onValueChanged", onValueChanged.persistentCalls);
}

}  // namespace ui
