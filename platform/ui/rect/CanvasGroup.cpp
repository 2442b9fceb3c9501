/*
 * Hands the group's alpha, its two input switches and its parent override to a field visitor by
 * name.
 */
#include "ui/rect/CanvasGroup.h"

#include "engine/assets/Fields.h"

namespace ui {

void CanvasGroup::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("alpha", alpha);
  visitor.Field("interactable", interactable);
  visitor.Field("blocksRaycasts", blocksRaycasts);
  visitor.Field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace ui
