#pragma once

#include "ui/events/UiEvent.h"
#include "ui/widgets/Selectable.h"

namespace ui {

// Runs `onClick` on a left click or on Return while selected, when usable.
class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& event) override;
  void OnSubmit(BaseEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace ui
