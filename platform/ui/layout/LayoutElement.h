#pragma once

#include "ui/UiBehaviour.h"
#include "ui/layout/LayoutSource.h"

namespace ui {

// Sizes set by hand for layout groups, over what the object's graphic says (a
// value below 0 says nothing), or the object left out of its group's layout.
class LayoutElement : public UiBehaviour, public LayoutSource {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int layoutPriority = 1;

  float MinSize(Axis axis) override { return axis == Axis::Horizontal ? minWidth : minHeight; }
  float PreferredSize(Axis axis) override { return axis == Axis::Horizontal ? preferredWidth : preferredHeight; }
  float FlexibleSize(Axis axis) override { return axis == Axis::Horizontal ? flexibleWidth : flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
  bool IgnoresLayout() const override { return ignoreLayout; }

  void DetectChanges() override;
  bool WatchesChanges() const override { return true; }
  void Fields(engine::FieldVisitor& visitor) override;

 private:
  struct Values {
    bool ignore = false;
    float sizes[6] = {};
    int priority = 0;
    friend bool operator==(const Values&, const Values&) = default;
  };
  Values Current() const;
  Values seen_;
};

}  // namespace ui
