/*
 * Routes left clicks and submits to the same event, each only while the button is active, enabled
 * and interactable, and exposes the event's persistent calls as a field.
 */
#include "ui/widgets/Button.h"

#include "engine/assets/Fields.h"
#include "ui/events/PointerEventData.h"

namespace ui {

void Button::OnPointerClick(PointerEventData& event) {
  if (event.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnSubmit(BaseEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::Fields(engine::FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("onClick", onClick.persistentCalls);
}

}  // namespace ui
