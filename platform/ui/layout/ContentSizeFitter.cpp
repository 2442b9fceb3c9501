/*
 * Sets the object's own rectangle, one axis per call, to the minimum or preferred size that
 * LayoutUtility reports.
 */
#include "ui/layout/ContentSizeFitter.h"

#include "engine/assets/Fields.h"
#include "ui/layout/LayoutUtility.h"

namespace ui {

void ContentSizeFitter::Fit(Axis axis) {
  RectTransform* rect = rectTransform();
  FitMode mode = axis == Axis::Horizontal ? horizontalFit : verticalFit;
  // An unconstrained axis is left alone, so its size stays as set elsewhere.
  if (!rect || mode == FitMode::Unconstrained) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                        : LayoutUtility::GetPreferredSize(*rect, axis);
  rect->SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("horizontalFit", horizontalFit);
  visitor.Field("verticalFit", verticalFit);
}

}  // namespace ui
