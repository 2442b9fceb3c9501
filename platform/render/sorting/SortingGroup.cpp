/*
 * Lists a sorting group's layer name and order for a field visitor.
 */
#include "render/sorting/SortingGroup.h"

#include "engine/assets/Fields.h"

namespace engine {

void SortingGroup::Fields(FieldVisitor& visitor) {
  visitor.Field("sortingLayerName", sortingLayerName);
  visitor.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
