#pragma once

namespace kv {

// Registers the player's components (and the navigation and physics types beneath
// them) with the type registry; safe to call again.
void RegisterPlayerTypes();

}  // namespace kv
