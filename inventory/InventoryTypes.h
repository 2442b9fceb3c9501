#pragma once

namespace kv {

// Registers the usable item kinds and the built-object marker with the type
// registry; safe to call again.
void RegisterInventoryTypes();

}  // namespace kv
