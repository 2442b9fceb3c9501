/*
 * Names the sorting settings all drawables share; the derived Fields methods call this first.
 */
#include "render/drawables/Drawable.h"

#include "engine/assets/Fields.h"

namespace engine {

void Drawable::Fields(FieldVisitor& visitor) {
  visitor.Field("sortingLayerName", sortingLayerName);
  visitor.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
