#pragma once

#include "ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace ui {

// Children in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace ui
