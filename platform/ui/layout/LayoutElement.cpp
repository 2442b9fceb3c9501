/*
 * Notices edits to the public size fields by comparing a snapshot of them with the last one seen,
 * and marks the rectangle for a new layout when they differ.
 */
#include "ui/layout/LayoutElement.h"

#include "engine/assets/Fields.h"
#include "ui/UiSystem.h"

namespace ui {

LayoutElement::Values LayoutElement::Current() const {
  return {ignoreLayout,
          {minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight},
          layoutPriority};
}

void LayoutElement::DetectChanges() {
  Values now = Current();
  // The snapshot starts with zero sizes while the fields start at -1, so an element left at its
  // defaults marks its layout on the first check.
  if (now == seen_) return;
  seen_ = now;
  if (RectTransform* rect = rectTransform()) ui().MarkLayoutForRebuild(*rect);
}

void LayoutElement::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("ignoreLayout", ignoreLayout);
  visitor.Field("minWidth", minWidth);
  visitor.Field("minHeight", minHeight);
  visitor.Field("preferredWidth", preferredWidth);
  visitor.Field("preferredHeight", preferredHeight);
  visitor.Field("flexibleWidth", flexibleWidth);
  visitor.Field("flexibleHeight", flexibleHeight);
  visitor.Field("layoutPriority", layoutPriority);
}

}  // namespace ui
