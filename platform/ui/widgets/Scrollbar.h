#pragma once

#include "ui/events/UiEvent.h"
#include "ui/widgets/Selectable.h"
#include "ui/widgets/AxisDrag.h"

namespace ui {

// A handle of `size` (a part of the track, 0 to 1) at `value` (0 to 1) along its
// track, dragged by the pointer; `numberOfSteps` above 1 makes the value step.
// Scroll views drive it and follow it.
class Scrollbar : public Selectable, public DragHandler, public InitializePotentialDragHandler {
 public:
  engine::Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  int numberOfSteps = 0;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void size(float s);

  void OnPointerDown(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnInitializePotentialDrag(PointerEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void DragTo(const PointerEventData& event);

  float value_ = 0;
  float size_ = 0.2f;
  float grab_ = 0;  // where along the handle it was taken, 0 to 1
};

}  // namespace ui
