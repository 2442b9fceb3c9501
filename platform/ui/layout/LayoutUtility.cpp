/*
 * Merges the answers of a rectangle's layout sources into one number per property, with Property
 * doing the search for whichever size method it is given.
 */
#include "ui/layout/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "ui/layout/LayoutSource.h"

namespace ui {
namespace {

template <class Read>
float Property(const RectTransform& rect, Axis axis, Read read) {
  float value = 0;
  int priority = INT_MIN;
  for (LayoutSource* source : rect.layoutSources()) {
    float v = (source->*read)(axis);
    if (!(v >= 0)) continue;  // nothing said (negative or not a number)
    int p = source->LayoutPriority();
    // A higher priority replaces the value even with a smaller one: 40 at priority 0 gives way to
    // 25 at priority 1, and another source saying 30 at priority 1 makes it 30.
    if (p > priority) {
      value = v;
      priority = p;
    } else if (p == priority) {
      value = std::max(value, v);
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
  return Property(rect, axis, &LayoutSource::MinSize);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
  // The two may come from different sources, so a minimum of 50 beside a preferred size of 30
  // gives 50.
  return std::max(GetMinSize(rect, axis), Property(rect, axis, &LayoutSource::PreferredSize));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
  return Property(rect, axis, &LayoutSource::FlexibleSize);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  const auto& sources = rect.layoutSources();
  // One source is enough here, whatever its priority.
  return std::any_of(sources.begin(), sources.end(), [](const LayoutSource* s) { return s->IgnoresLayout(); });
}

}  // namespace ui
