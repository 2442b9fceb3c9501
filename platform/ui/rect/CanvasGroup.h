#pragma once

#include "ui/UiBehaviour.h"

namespace ui {

// Settings for everything below it: an alpha that multiplies theirs, whether its
// selectables can be used, and whether its graphics take pointers. Groups multiply
// and combine down the tree unless one ignores the groups above it.
class CanvasGroup : public UiBehaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace ui
