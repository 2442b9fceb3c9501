/*
 * Hands the mask's single setting to a field visitor by name.
 */
#include "ui/rect/Mask.h"

#include "engine/assets/Fields.h"

namespace ui {

void Mask::Fields(engine::FieldVisitor& visitor) { visitor.Field("showMaskGraphic", showMaskGraphic); }

}  // namespace ui
