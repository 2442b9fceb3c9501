#pragma once

#include "engine/scene/Component.h"
#include "ui/rect/RectTransform.h"

namespace ui {

class UiSystem;

// Base of the UI's components: each lives on an object with a rectangle (one is
// added when missing) and is known to that rectangle while enabled, so the UI's
// passes find graphics, masks, groups and layout parts without searching.
// Derived classes that override the life steps call these first.
class UiBehaviour : public engine::Component {
 public:
  // None only when the rectangle was destroyed on its own.
  RectTransform* rectTransform() const { return rect_.get(); }
  UiSystem& ui() const;
  // Asked once a frame while enabled, when WatchesChanges says so: notices changes
  // made to its fields and marks the layout.
  virtual void DetectChanges() {}
  virtual bool WatchesChanges() const { return false; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<RectTransform> rect_;
  mutable UiSystem* system_ = nullptr;
};

}  // namespace ui
