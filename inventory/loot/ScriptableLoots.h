#pragma once

#include <map>
#include <vector>

#include "core/definitions/ScriptableObjectNonAlloc.h"
#include "inventory/loot/ItemDropChance.h"

namespace kv {

// A loot table of the data files. Together they make the level-bracket tables
// the monsters roll on: every usable item's entry falls in the bracket of its
// minimum level, rounded down to a multiple of 10.
class ScriptableLoots : public ScriptableObjectNonAlloc {
 public:
  std::vector<ItemDropChance> dropChances;

  // The entries by bracket, in the order of the files and of their entries;
  // built on first use and again when the resources folder changes.
  static const std::map<int, std::vector<ItemDropChance>>& dict();
  // The bracket of the level, or none.
  static const std::vector<ItemDropChance>* GetDropForLevel(int level);
  static bool HasDropForLevel(int level) { return GetDropForLevel(level) != nullptr; }

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
