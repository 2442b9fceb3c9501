#pragma once

#include "ui/rect/RectTransform.h"

namespace ui {

// What a layout reads of an element: its minimum, preferred and flexible size on
// each axis (below 0: says nothing), worked out by the two calculation steps just
// before they are read (across first: a text's height follows its width).
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinSize(Axis axis) {
    (void)axis;
    return -1;
  }
  virtual float PreferredSize(Axis axis) {
    (void)axis;
    return -1;
  }
  virtual float FlexibleSize(Axis axis) {
    (void)axis;
    return -1;
  }
  // Of several sources on one object, the highest priority that says something wins.
  virtual int LayoutPriority() const { return 0; }
  // Layout groups leave the object out.
  virtual bool IgnoresLayout() const { return false; }
};

// What sets rectangles in a layout pass: across, then down. A self controller (a
// content-size fitter) sets its own rectangle, before the others on its object set
// their children's.
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  virtual bool controlsSelf() const { return false; }
};

}  // namespace ui
