/*
 * Passes the label's text, colour, size and material to a visitor by string key.
 */
#include "engine/presentation/TextLabel.h"

#include "engine/assets/Fields.h"

namespace engine {

void TextLabel::Fields(FieldVisitor& visitor) {
  visitor.Field("text", text);
  visitor.Field("color", color);
  visitor.Field("fontSize", fontSize);
  visitor.Field("material", material);
}

}  // namespace engine
