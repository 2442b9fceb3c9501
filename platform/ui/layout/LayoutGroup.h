#pragma once

#include <vector>

#include "ui/UiBehaviour.h"
#include "ui/layout/LayoutSource.h"
#include "ui/layout/RectOffset.h"
#include "ui/text/TextAnchor.h"

namespace ui {

// Base of the groups that place their children: the padding, where the children
// sit when they need less room than there is, and the sizes the group asks of its
// own parent. The children it places are its active children with a rectangle
// that do not ignore layout; a group notices by itself when they or its own size
// change. After changing a setting by code, call SetDirty.
class LayoutGroup : public UiBehaviour, public LayoutSource, public LayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void SetDirty();

  void CalculateLayoutInputHorizontal() override;
  float MinSize(Axis axis) override { return totalMin_[Index(axis)]; }
  float PreferredSize(Axis axis) override { return totalPreferred_[Index(axis)]; }
  float FlexibleSize(Axis axis) override { return totalFlexible_[Index(axis)]; }

  void DetectChanges() override;
  bool WatchesChanges() const override { return true; }
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  static int Index(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }
  const std::vector<RectTransform*>& rectChildren() const { return children_; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, Axis axis);
  // Where the children start along the axis when they take `required` (padding not
  // counted): the padding, plus the room left times the alignment.
  float GetStartOffset(Axis axis, float required) const;
  float AlignmentOnAxis(Axis axis) const;
  // Places a child along the axis from the group's left or top edge; a size below 0
  // keeps the child's own.
  void SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size = -1) const;
  float OwnSize(Axis axis) const;

 private:
  void CollectChildren(std::vector<RectTransform*>& out) const;
  std::vector<RectTransform*> children_;
  std::vector<RectTransform*> current_;  // kept to spare a steady frame its allocation
  std::vector<RectTransform*> seenChildren_;
  engine::Vector2 seenSize_{-1, -1};
  float totalMin_[2] = {};
  float totalPreferred_[2] = {};
  float totalFlexible_[2] = {};
};

}  // namespace ui
