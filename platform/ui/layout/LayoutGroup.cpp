/*
 * Gathers the children a group places, keeps the totals it reports to its own parent, and turns
 * offsets into child rectangles for the derived groups. The horizontal calculation fills the child
 * list that the later steps of a pass reuse. Between passes, DetectChanges gathers the children
 * into a separate list and compares it, with the group's size, to what it saw last.
 */
#include "ui/layout/LayoutGroup.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "ui/UiSystem.h"
#include "ui/layout/LayoutUtility.h"

namespace ui {

void RectOffset::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("left", left);
  visitor.Field("right", right);
  visitor.Field("top", top);
  visitor.Field("bottom", bottom);
}

void LayoutGroup::SetDirty() {
  if (RectTransform* rect = rectTransform(); rect && isActiveAndEnabled()) ui().MarkLayoutForRebuild(*rect);
}

// Keeps the order of the transform's children, which is the order they are placed in.
void LayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const {
  out.clear();
  for (engine::Transform* child : transform().children()) {
    engine::SceneObject& object = child->sceneObject();
    if (!object.activeSelf() || object.isDestroying()) continue;
    auto* rect = RectTransform::Of(object);
    if (rect && !LayoutUtility::IgnoresLayout(*rect)) out.push_back(rect);
  }
}

// Only this step refreshes the list, so it has to run before the vertical calculation and both
// placing steps.
void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(children_); }

void LayoutGroup::DetectChanges() {
  RectTransform* rect = rectTransform();
  if (!rect) return;
  CollectChildren(current_);
  engine::Vector2 size = rect->size();
  // The seen size starts at -1, which a rectangle never has, so the first check marks the group
  // even when it has no children.
  if (current_ == seenChildren_ && engine::Vector2::Identical(size, seenSize_)) return;
  std::swap(current_, seenChildren_);
  seenSize_ = size;
  ui().MarkLayoutForRebuild(*rect);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, Axis axis) {
  totalMin_[Index(axis)] = min;
  totalPreferred_[Index(axis)] = preferred;
  totalFlexible_[Index(axis)] = flexible;
}

float LayoutGroup::OwnSize(Axis axis) const {
  RectTransform* rect = rectTransform();
  engine::Vector2 size = rect ? rect->size() : engine::Vector2{};
  return axis == Axis::Horizontal ? size.x : size.y;
}

float LayoutGroup::AlignmentOnAxis(Axis axis) const {
  return axis == Axis::Horizontal ? AnchorAcross(childAlignment) : AnchorDown(childAlignment);
}

// With a size of 200, padding of 10 on both sides and 100 required, 80 is left; an alignment of
// 0.5 starts the children at 50. When they need more than there is, the surplus is negative and
// the alignment moves the start back past the padding.
float LayoutGroup::GetStartOffset(Axis axis, float required) const {
  bool across = axis == Axis::Horizontal;
  float surplus = OwnSize(axis) - required - (across ? padding.horizontal() : padding.vertical());
  return (across ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size) const {
  bool across = axis == Axis::Horizontal;
  // Measured before the call below pins both anchors to one edge, so a child stretched by its
  // anchors keeps the size it had.
  if (size < 0) size = across ? child.size().x : child.size().y;
  child.SetInsetAndSizeFromParentEdge(across ? RectEdge::Left : RectEdge::Top, position, size);
}

void LayoutGroup::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("padding", padding);
  visitor.Field("childAlignment", childAlignment);
}

}  // namespace ui
