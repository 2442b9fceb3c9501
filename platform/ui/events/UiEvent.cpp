/*
 * Gives a persistent call's target and method to a field visitor.
 */
#include "ui/events/UiEvent.h"

#include "engine/assets/Fields.h"

namespace ui {

void PersistentCall::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("target", target);
  visitor.Field("method", method);
}

}  // namespace ui
