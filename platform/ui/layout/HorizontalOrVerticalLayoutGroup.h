#pragma once

#include "ui/layout/LayoutGroup.h"

namespace ui {

// Children in a row or a column, `spacing` apart. Along the row each child gets its
// preferred size, between its minimum and preferred when room is short, and its
// share of what is left by flexible size; across, the room of the row. A group that
// does not control the children's size moves them only.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool reverseArrangement = false;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalculateAlongAxis(Axis::Vertical); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(Axis::Horizontal); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(Axis::Vertical); }
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  void CalculateAlongAxis(Axis axis);
  void SetChildrenAlongAxis(Axis axis);
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes SizesOf(RectTransform& child, Axis axis) const;
  bool vertical_;
};

}  // namespace ui
