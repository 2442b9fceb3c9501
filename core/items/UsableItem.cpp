#include "core/items/UsableItem.h"

#include "core/definitions/Placeholders.h"
#include "core/support/TextFormat.h"

namespace kv {

const std::string& UsableItem::cooldownCategory() const {
  const bool blank = _cooldownCategory.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
  return blank ? name() : _cooldownCategory;
}

std::string UsableItem::ToolTip() const {
  std::string tip = ScriptableItem::ToolTip();
  Placeholders::Replace(tip, "{MINLEVEL}", TextFormat::Integer(minLevel));
  return tip;
}

void UsableItem::Fields(engine::FieldVisitor& visitor) {
  ScriptableItem::Fields(visitor);
  visitor.Field("minLevel", minLevel);
  visitor.Field("maxLevel", maxLevel);
  visitor.Field("cooldown", cooldown);
  visitor.Field("_cooldownCategory", _cooldownCategory);
}

}  // namespace kv
