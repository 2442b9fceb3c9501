/*
 * Turns pointer positions along a track into a value from 0 to 1, and places the handle's anchors
 * from that value and the size. Values set by code and by dragging both go through Set, which
 * redraws before it notifies. A press stores in grab_ where the handle is held, and later drags
 * read it, so the handle does not jump under the pointer.
 */
#include "ui/widgets/Scrollbar.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "ui/events/PointerEventData.h"
#include "ui/widgets/AxisDrag.h"

namespace ui {
void Scrollbar::Set(float v, bool notify) {
  if (!std::isfinite(v)) {
    engine::Log::Error("the scrollbar \"{}\" refused a value that is not a number", name());
    return;
  }
  v = engine::Mathf::Clamp01(v);
  // Rounds to the nearest of numberOfSteps even stops, both ends included: with 5 steps, 0.6
  // becomes nearbyint(2.4) / 4 = 0.5.
  if (numberOfSteps > 1) v = std::nearbyint(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::size(float s) {
  if (!std::isfinite(s)) return;
  size_ = engine::Mathf::Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  // The start of the handle travels only over the part it leaves free: value 0.5 with size 0.2
  // spans 0.4 to 0.6.
  float start = value_ * (1 - size_);
  AxisDrag::Along(direction).Anchor(*handle, start, start + size_);
}

void Scrollbar::DragTo(const PointerEventData& event) {
  RectTransform* handle = handleRect.get();
  RectTransform* track = handle ? handle->parentRect() : nullptr;
  // A handle as long as its track has nowhere to go, and the division below would be by zero.
  if (!track || size_ >= 1) return;
  float at = AxisDrag::Along(direction).At(*track, event.position);
  value((at - grab_ * size_) / (1 - size_));
}

void Scrollbar::OnPointerDown(PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (event.button != InputButton::Left || !IsInteractable()) return;
  RectTransform* handle = handleRect.get();
  RectTransform* track = handle ? handle->parentRect() : nullptr;
  if (!track) return;
  // Taken on the handle it keeps its hold; on the track the handle centres there.
  float at = AxisDrag::Along(direction).At(*track, event.position);
  float start = value_ * (1 - size_);
  // A press at 0.45 on a handle from 0.4 to 0.6 gives 0.25; DragTo then finds (0.45 - 0.05) / 0.8
  // = 0.5, the value it had.
  grab_ = at >= start && at <= start + size_ && size_ > 0 ? (at - start) / size_ : 0.5f;
  DragTo(event);
}

void Scrollbar::OnDrag(PointerEventData& event) {
  if (event.button == InputButton::Left && IsInteractable()) DragTo(event);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& event) { event.useDragThreshold = false; }

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::Fields(engine::FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("handleRect", handleRect);
  visitor.Field("direction", direction);
  visitor.Field("numberOfSteps", numberOfSteps);
  visitor.Field("value", value_);
  visitor.Field("size", size_);
  visitor.Field("onValueChanged", onValueChanged.persistentCalls);
}

}  // namespace ui
