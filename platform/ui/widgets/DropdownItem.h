#pragma once

#include "engine/scene/Object.h"
#include "ui/widgets/Selectable.h"

namespace ui {

class Dropdown;
class Graphic;
class Image;
class Text;

// One row of an open drop-down list, at the root of the row's template: its text,
// its picture and the mark shown on the chosen row. A click chooses it.
class DropdownItem : public Selectable, public PointerClickHandler {
 public:
  engine::Ref<Text> text;
  engine::Ref<Image> image;
  engine::Ref<Graphic> checkmark;
  engine::Ref<Dropdown> dropdown;
  int index = 0;

  void OnPointerClick(PointerEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace ui
