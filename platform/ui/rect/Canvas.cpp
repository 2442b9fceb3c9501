/*
 * Sizes a root screen canvas to the window and enters or leaves the UI system's list of canvases
 * as it is enabled or disabled. FitScreen gets the scale first, because both the rectangle and the
 * transform follow from it.
 */
#include "ui/rect/Canvas.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/UiSystem.h"
#include "ui/rect/CanvasScaler.h"

namespace ui {

bool Canvas::isRootCanvas() const {
  // Goes all the way up, since plain transforms without a rectangle may lie between two canvases.
  for (engine::Transform* t = transform().parent(); t; t = t->parent())
    if (RectTransform* rect = RectTransform::Of(t->sceneObject()); rect && rect->canvas()) return false;
  return true;
}

void Canvas::FitScreen(engine::Vector2 screen) {
  RectTransform* rect = rectTransform();
  if (!rect || renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
  auto side = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  screen = {side(screen.x), side(screen.y)};
  auto* scaler = GetComponent<CanvasScaler>();
  scaleFactor_ = scaler ? scaler->ScaleFor(screen) : 1.0f;
  // A 1920 by 1080 window at factor 2 gives 960 by 540 units, which the local scale below
  // stretches back over the window.
  engine::Vector2 size = screen / scaleFactor_;
  // The setters mark the layout for a rebuild, so an unchanged value is not written again.
  if (!engine::Vector2::Identical(rect->sizeDelta(), size)) rect->sizeDelta(size);
  if (!engine::Vector2::Identical(rect->pivot(), {0.5f, 0.5f})) rect->pivot({0.5f, 0.5f});
  // The pivot is the centre, so half the window in pixels puts the lower left corner at the
  // origin.
  rect->anchoredPosition(screen * 0.5f);
  transform().localScale({scaleFactor_, scaleFactor_, 1});
  transform().localRotation(engine::Quaternion::identity());
}

void Canvas::OnEnable() {
  UiBehaviour::OnEnable();
  ui().AddCanvas(*this);
}

void Canvas::OnDisable() {
  UiBehaviour::OnDisable();
  if (UiSystem* system = world().Find<UiSystem>()) system->RemoveCanvas(*this);
}

void Canvas::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("renderMode", renderMode);
  visitor.Field("sortingOrder", sortingOrder);
  visitor.Field("overrideSorting", overrideSorting);
}

}  // namespace ui
