#pragma once

namespace kv {

// Registers the loot tables' data type, so that the resources folder loads them.
void RegisterLootTypes();

}  // namespace kv
