#pragma once

#include <cstddef>

namespace kv {

// Registers every type of the game (and of the engine beneath it) with the type
// registry, and the game's layers. Safe to call again.
void RegisterGameTypes();

// Loads every data asset of the resources folder, so a malformed file is found at
// start; returns how many were loaded. Raises engine::AssetError.
std::size_t LoadGameResources();

}  // namespace kv
