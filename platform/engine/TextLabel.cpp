/*
 * Names the label's editor-set fields for whichever visitor walks them.
 */
#include "platform/engine/TextLabel.h"

#include "platform/engine/Fields.h"

namespace engine {

void TextLabel::Fields(FieldVisitor& visitor) {
  visitor.Field("text", text);
  visitor.Field("color", color);
  visitor.Field("fontSize", fontSize);
}

}  // namespace engine
