/*
 * Passes a left click on an interactable row to the owning drop-down, whose Choose also destroys
 * this row.
 */
#include "ui/widgets/DropdownItem.h"

#include "engine/assets/Fields.h"
#include "ui/events/PointerEventData.h"
#include "ui/widgets/Dropdown.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace ui {

void DropdownItem::OnPointerClick(PointerEventData& event) {
  if (event.button != InputButton::Left || !IsInteractable()) return;
  if (Dropdown* owner = dropdown.get()) owner->Choose(index);
}

void DropdownItem::Fields(engine::FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  // The owner and the index are not visited; Dropdown::Show sets them on each row.
  visitor.Field("text", text);
  visitor.Field("image", image);
  visitor.Field("checkmark", checkmark);
}

}  // namespace ui
