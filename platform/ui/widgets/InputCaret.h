#pragma once

#include "engine/scene/Object.h"
#include "ui/widgets/Graphic.h"

namespace ui {

class InputField;

// The caret and the selection of an input field, drawn over its text: a child the
// field makes on its label, as large as the label.
class InputCaret : public Graphic {
 public:
  engine::Ref<InputField> field;

  void Populate(DrawContext& context, const engine::Rect& local) override;
};

}  // namespace ui
