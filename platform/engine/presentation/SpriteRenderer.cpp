/*
 * Passes the renderer's drawing settings to a visitor by string key; the material visits its own
 * fields in turn.
 */
#include "engine/presentation/SpriteRenderer.h"

#include "engine/assets/Fields.h"

namespace engine {

void SpriteRenderer::Fields(FieldVisitor& visitor) {
  visitor.Field("sprite", sprite);
  visitor.Field("color", color);
  visitor.Field("flipX", flipX);
  visitor.Field("sortingLayerName", sortingLayerName);
  visitor.Field("sortingOrder", sortingOrder);
  visitor.Field("material", material);
}

}  // namespace engine
