/*
 * Copies the source label's text to the destination on every update, leaving its other properties
 * alone, and does nothing while either label is unset.
 */
#include "player/visuals/TextMeshCopyText.h"

#include "engine/assets/Fields.h"
#include "engine/presentation/TextLabel.h"

namespace kv {

void TextMeshCopyText::Update() {
  const engine::TextLabel* from = source.get();
  engine::TextLabel* to = destination.get();
  if (from && to) to->text = from->text;
}

void TextMeshCopyText::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("source", source);
  visitor.Field("destination", destination);
}

}  // namespace kv
