/*
 * Gathers the entries of the loaded loot tables into one static map keyed by level bracket, which
 * lookups then search. Each lookup goes through dict(), which rebuilds the map once its index is
 * no longer current.
 */
#include "inventory/loot/ScriptableLoots.h"

#include "core/definitions/DefinitionIndex.h"
#include "core/items/UsableItem.h"
#include "engine/assets/Resources.h"

namespace kv {
namespace {

// Integer division drops the last digit: 27 gives 20, and 9 gives 0.
int Bracket(int level) { return level / 10 * 10; }

}  // namespace

const std::map<int, std::vector<ItemDropChance>>& ScriptableLoots::dict() {
  static DefinitionIndex index("ScriptableLoots", "Loots");
  static std::map<int, std::vector<ItemDropChance>> cache;
  if (index.Current()) return cache;
  // A rebuild empties the same map, so a pointer from an earlier GetDropForLevel must not be kept
  // across it.
  cache.clear();
  std::vector<const ScriptableLoots*> tables;
  // The index leaves the tables out when their names clash, as it does for every definition.
  const bool usable = !index
                           .Build([&tables](const engine::Resources::Refused& refused) {
                             tables = engine::Resources::LoadAllLoadable<ScriptableLoots>(refused);
                             return std::vector<const ScriptableObjectNonAlloc*>(tables.begin(), tables.end());
                           })
                           .empty();
  // If Build reports anything, the map stays empty and lookups return null.
  if (!usable) return cache;
  // The cast skips entries whose item is null or not a UsableItem.
  for (const ScriptableLoots* table : tables)
    for (const ItemDropChance& chance : table->dropChances)
      if (const auto* item = dynamic_cast<const UsableItem*>(chance.item)) cache[Bracket(item->minLevel)].push_back(chance);
  return cache;
}

const std::vector<ItemDropChance>* ScriptableLoots::GetDropForLevel(int level) {
  const auto& brackets = dict();
  auto found = brackets.find(Bracket(level));
  return found == brackets.end() ? nullptr : &found->second;
}

void ScriptableLoots::Fields(engine::FieldVisitor& visitor) { visitor.Field("dropChances", dropChances); }

}  // namespace kv
