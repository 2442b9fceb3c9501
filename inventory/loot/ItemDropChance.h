#pragma once

#include "engine/assets/Fields.h"

namespace kv {

class ScriptableItem;

// One entry of a loot table: an item and its chance; the owners of the table
// roll it.
struct ItemDropChance {
  const ScriptableItem* item = nullptr;
  float probability = 0;

  void Fields(engine::FieldVisitor& visitor);
};

}  // namespace kv
