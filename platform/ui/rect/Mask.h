#pragma once

#include "ui/UiBehaviour.h"

namespace ui {

// Clips what lies below it (its children, drawn and hit) to its rectangle; masks
// inside masks clip to both. The object's own graphic is drawn only with
// `showMaskGraphic`, but it still takes pointers.
class Mask : public UiBehaviour {
 public:
  bool showMaskGraphic = true;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace ui
