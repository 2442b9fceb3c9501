/*
 * Passes the definition, grade and amount to a field visitor, in that order.
 */
#include "core/items/ScriptableItemAndAmount.h"

#include "core/items/ScriptableItem.h"

namespace kv {

void ScriptableItemAndAmount::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("item", item);
  visitor.Field("rarety", rarety);
  visitor.Field("amount", amount);
}

}  // namespace kv
