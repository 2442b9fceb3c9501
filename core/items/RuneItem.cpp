/*
 * Visits a rune's fields after the base ones and refuses, on load, a type beyond the four bytes
 * that Item::enchant has room for.
 */
#include "core/items/RuneItem.h"

namespace kv {

void RuneItem::Fields(engine::FieldVisitor& visitor) {
  ScriptableItem::Fields(visitor);
  visitor.Field("enchantType", type);
  visitor.Field("nbEnchant", nbEnchant);
}

void RuneItem::OnLoaded() {
  ScriptableItem::OnLoaded();
  if (static_cast<std::uint8_t>(type) > static_cast<std::uint8_t>(EnchantType::Stamina))
    throw engine::AssetError(path() + ": field enchantType: not one of Strenght, Defense, Agility, Stamina");
}

}  // namespace kv
