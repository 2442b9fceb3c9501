/*
 * Adds the ammunition to the equipment item's tooltip and fields; the base call comes first
 * because it supplies the text being filled in.
 */
#include "core/items/WeaponItem.h"

#include "core/definitions/Placeholders.h"

namespace kv {

std::string WeaponItem::ToolTip() const {
  std::string tip = EquipmentItem::ToolTip();
  if (requiredAmmo) Placeholders::Replace(tip, "{REQUIREDAMMO}", requiredAmmo->name());
  return tip;
}

void WeaponItem::Fields(engine::FieldVisitor& visitor) {
  EquipmentItem::Fields(visitor);
  visitor.Field("requiredAmmo", requiredAmmo);
}

}  // namespace kv
