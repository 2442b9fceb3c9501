#pragma once

#include <cstddef>

namespace kv {

// Registers every type of the game, folder by folder, and of the platform
// beneath it with the type registry, and the game's layers. The one place that
// knows every folder; safe to call again.
void RegisterGameTypes();

// Loads every data asset of the resources folder, so a malformed file is found at
// start; returns how many were loaded. Raises engine::AssetError.
std::size_t LoadGameResources();

}  // namespace kv
