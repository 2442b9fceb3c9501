/*
 * Exposes an entry's item and probability to a field visitor under fixed names.
 */
#include "inventory/loot/ItemDropChance.h"

#include "core/items/ScriptableItem.h"

namespace kv {

void ItemDropChance::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("item", item);
  visitor.Field("probability", probability);
}

}  // namespace kv
