#pragma once

namespace kv {

// Registers the living things of the world and the zone markers with the type
// registry; safe to call again.
void RegisterWorldTypes();

}  // namespace kv
