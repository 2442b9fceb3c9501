/*
 * Runs a layout pass by walking the tree four times: inputs and then rectangles for the horizontal
 * axis, and the same for the vertical one. Inputs are gathered from the leaves up and rectangles
 * are set from the root down.
 */
#include "ui/layout/LayoutRebuilder.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/UiSystem.h"
#include "ui/layout/LayoutSource.h"
#include "ui/rect/RectTransform.h"

namespace ui {
namespace {

// Children that ignore layout are visited too, so their own sources and controllers still take
// part in the pass.
template <class Visit>
void ForEachActiveChild(RectTransform& rect, Visit visit) {
  for (engine::Transform* child : rect.transform().children()) {
    engine::SceneObject& object = child->sceneObject();
    if (!object.activeSelf()) continue;
    if (auto* childRect = RectTransform::Of(object)) visit(*childRect);
  }
}

// Both passes go down only through layout groups: what lies below anything else is
// a layout of its own, rebuilt when it is marked.
void CalculateInputs(RectTransform& rect, Axis axis) {
  // Children go first because a group's totals are built from the sizes its children report.
  if (rect.HasLayoutGroup()) ForEachActiveChild(rect, [axis](RectTransform& child) { CalculateInputs(child, axis); });
  for (LayoutSource* source : rect.layoutSources()) {
    if (axis == Axis::Horizontal) source->CalculateLayoutInputHorizontal();
    else source->CalculateLayoutInputVertical();
  }
}

void Control(RectTransform& rect, Axis axis) {
  // Self controllers run first, so that the controllers that place children divide the final size
  // of this rectangle.
  for (bool self : {true, false})
    for (LayoutController* controller : rect.layoutControllers()) {
      if (controller->controlsSelf() != self) continue;
      if (axis == Axis::Horizontal) controller->SetLayoutHorizontal();
      else controller->SetLayoutVertical();
    }
  if (rect.HasLayoutGroup()) ForEachActiveChild(rect, [axis](RectTransform& child) { Control(child, axis); });
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
  // Widths are settled completely before any height is calculated, since a height may depend on
  // the width.
  for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
    CalculateInputs(root, axis);
    Control(root, axis);
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { rect.world().Get<UiSystem>().RebuildLayout(rect); }

}  // namespace ui
