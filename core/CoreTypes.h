#pragma once

namespace kv {

// Registers the types of the game's foundations (the networked bases, the item
// and skill definitions and their value records, the skill kinds and effects, the
// living things' base) with the type registry, and defines the game's layers.
// Safe to call again.
void RegisterCoreTypes();

}  // namespace kv
