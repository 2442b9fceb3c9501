/*
 * Visits the row's text and button under their field names; ip is not visited.
 */
#include "connection/UIServerLabel.h"

#include "engine/assets/Fields.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {

void UIServerLabel::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("nameServer", nameServer);
  visitor.Field("button", button);
}

}  // namespace kv
