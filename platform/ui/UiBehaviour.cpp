/*
 * Ties a component to its object's rectangle and to the world's UI system: Awake finds or adds the
 * rectangle, OnEnable attaches to it, and OnDisable takes that back. Both of the latter mark the
 * layout.
 */
#include "ui/UiBehaviour.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/UiSystem.h"

namespace ui {

UiSystem& UiBehaviour::ui() const {
  if (!system_) system_ = &world().Get<UiSystem>();
  return *system_;
}

void UiBehaviour::Awake() {
  RectTransform* rect = RectTransform::Of(sceneObject());
  rect_ = rect ? rect : &sceneObject().AddComponent<RectTransform>();
}

void UiBehaviour::OnEnable() {
  if (RectTransform* rect = rect_.get()) {
    rect->Attach(*this);
    ui().MarkLayoutForRebuild(*rect);
  }
  if (WatchesChanges()) ui().Watch(*this);
}

void UiBehaviour::OnDisable() {
  RectTransform* rect = rect_.get();
  if (rect) rect->Detach(*this);
  // Find, not Get: a world tearing down makes no new systems.
  UiSystem* system = world().Find<UiSystem>();
  if (!system) return;
  if (rect) system->MarkLayoutForRebuild(*rect);
  system->Unwatch(*this);
  // The hit-test list may still point at this component, so the next raycast must build it anew.
  system->Invalidate();
}

}  // namespace ui
