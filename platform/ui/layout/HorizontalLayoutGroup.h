#pragma once

#include "ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace ui {

// Children in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace ui
