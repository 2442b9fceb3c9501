#pragma once

#include "ui/events/UiEvent.h"
#include "ui/widgets/AxisDrag.h"
#include "ui/widgets/Selectable.h"

namespace ui {

// A value between a minimum and a maximum (whole numbers only, if so set), shown by
// a fill that grows from one end and a handle, and set by pressing or dragging
// along it. A value that is not a number is refused with a log line.
class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
 public:
  engine::Ref<RectTransform> fillRect;
  engine::Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void normalizedValue(float t);

  void OnPointerDown(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnInitializePotentialDrag(PointerEventData& event) override;
  void DetectChanges() override;
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamped(float v) const;
  void UpdateVisuals();
  void DragTo(const PointerEventData& event);

  float value_ = 0;
  float shownValue_ = -1;
  float shownMin_ = 0;
  float shownMax_ = 0;
};

}  // namespace ui
