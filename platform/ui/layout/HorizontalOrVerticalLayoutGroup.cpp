/*
 * Adds up what a row or column of children asks for, then deals the group's real size out among
 * them, one axis at a time. CalculateAlongAxis turns the children's SizesOf into the group's
 * totals, and SetChildrenAlongAxis reads those totals back to place the same children. The totals
 * and the child list must therefore be fresh for an axis before its placing step runs.
 */
#include "ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/math/Mathf.h"
#include "ui/layout/LayoutUtility.h"

namespace ui {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(RectTransform& child,
                                                                                   Axis axis) const {
  bool across = axis == Axis::Horizontal;
  ChildSizes sizes;
  if (across ? childControlWidth : childControlHeight) {
    sizes = {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
             LayoutUtility::GetFlexibleSize(child, axis)};
  } else {
    // The present size serves as minimum and preferred alike, so a shortage of room does not
    // shrink the child's share.
    float own = across ? child.size().x : child.size().y;
    sizes = {own, own, 0};
  }
  // Force expand gives a child that asks for nothing one unit of the spare room; a larger flexible
  // size of its own stands.
  if (across ? childForceExpandWidth : childForceExpandHeight) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalculateAlongAxis(Axis::Horizontal);
}

void HorizontalOrVerticalLayoutGroup::CalculateAlongAxis(Axis axis) {
  float paddingOnAxis = static_cast<float>(axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
  // Across the row the children stand side by side; along it they add up.
  bool acrossRow = vertical_ == (axis == Axis::Horizontal);
  float min = paddingOnAxis, preferred = paddingOnAxis, flexible = 0;
  for (RectTransform* child : rectChildren()) {
    ChildSizes sizes = SizesOf(*child, axis);
    if (acrossRow) {
      min = std::max(min, sizes.min + paddingOnAxis);
      preferred = std::max(preferred, sizes.preferred + paddingOnAxis);
      flexible = std::max(flexible, sizes.flexible);
    } else {
      min += sizes.min + spacing;
      preferred += sizes.preferred + spacing;
      flexible += sizes.flexible;
    }
  }
  // Each child added a spacing after it, one more than there are gaps. With padding 20, spacing 10
  // and preferred sizes 50 and 30, the sum of 120 becomes 110.
  if (!acrossRow && !rectChildren().empty()) {
    min -= spacing;
    preferred -= spacing;
  }
  SetLayoutInputForAxis(min, std::max(min, preferred), flexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(Axis axis) {
  bool across = axis == Axis::Horizontal;
  float size = OwnSize(axis);
  bool control = across ? childControlWidth : childControlHeight;
  float alignment = AlignmentOnAxis(axis);
  bool acrossRow = vertical_ == across;
  const auto& children = rectChildren();
  if (acrossRow) {
    float inner = size - static_cast<float>(across ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      ChildSizes sizes = SizesOf(*child, axis);
      // The upper bound is raised to the minimum because std::clamp needs ordered bounds. With 80
      // inside the padding, a child of minimum 20 and preferred 50 takes 50, or the full 80 once
      // it is flexible; with 10 inside it still takes 20 and sticks out.
      float taken = std::clamp(inner, sizes.min, std::max(sizes.min, sizes.flexible > 0 ? size : sizes.preferred));
      float start = GetStartOffset(axis, taken);
      if (control) {
        SetChildAlongAxis(*child, axis, start, taken);
      } else {
        float own = across ? child->size().x : child->size().y;
        SetChildAlongAxis(*child, axis, start + (taken - own) * alignment);
      }
    }
    return;
  }
  float position = static_cast<float>(across ? padding.left : padding.top);
  float perFlexible = 0;
  float surplus = size - PreferredSize(axis);
  if (surplus > 0) {
    // PreferredSize counts the padding and GetStartOffset subtracts it by itself, so it is taken
    // off here first.
    if (FlexibleSize(axis) == 0) position = GetStartOffset(axis, PreferredSize(axis) - (across ? padding.horizontal() : padding.vertical()));
    else if (FlexibleSize(axis) > 0) perFlexible = surplus / FlexibleSize(axis);
  }
  // Short of room, each child shrinks from its preferred towards its minimum size.
  float towardsPreferred = 0;
  // Equal totals would divide by zero, and each child's two sizes are then equal anyway. With a
  // minimum of 100, a preferred size of 200 and 150 to share, the factor is 0.5 and a child
  // between 20 and 60 gets 40.
  if (MinSize(axis) != PreferredSize(axis))
    towardsPreferred = engine::Mathf::Clamp01((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)));
  for (std::size_t n = 0; n < children.size(); ++n) {
    // Only the order of the children is turned round; positions still grow from the left or top
    // edge.
    RectTransform& child = *children[reverseArrangement ? children.size() - 1 - n : n];
    ChildSizes sizes = SizesOf(child, axis);
    float taken = sizes.min + (sizes.preferred - sizes.min) * towardsPreferred + sizes.flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(child, axis, position, taken);
    } else {
      float own = across ? child.size().x : child.size().y;
      SetChildAlongAxis(child, axis, position + (taken - own) * alignment);
    }
    position += taken + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::Fields(engine::FieldVisitor& visitor) {
  LayoutGroup::Fields(visitor);
  visitor.Field("spacing", spacing);
  visitor.Field("childForceExpandWidth", childForceExpandWidth);
  visitor.Field("childForceExpandHeight", childForceExpandHeight);
  visitor.Field("childControlWidth", childControlWidth);
  visitor.Field("childControlHeight", childControlHeight);
  visitor.Field("reverseArrangement", reverseArrangement);
}

}  // namespace ui
