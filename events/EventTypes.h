#pragma once

namespace kv {

// Registers the game-mode managers and their zone markers with the type
// registry; safe to call again.
void RegisterEventTypes();

}  // namespace kv
