/*
 * Calls RegisterDefinitionTypes first, then registers ScriptableLoots under its own name, with
 * ScriptableObjectNonAlloc as the second type.
 */
#include "inventory/loot/LootTypes.h"

#include "core/definitions/DefinitionTypes.h"
#include "engine/assets/Reflection.h"
#include "inventory/loot/ScriptableLoots.h"

namespace kv {

void RegisterLootTypes() {
  RegisterDefinitionTypes();
  engine::Types::Register<ScriptableLoots, ScriptableObjectNonAlloc>("ScriptableLoots");
}

}  // namespace kv
