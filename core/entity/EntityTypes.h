#pragma once

namespace kv {

// Registers the living things' base (with its add-on hook examples), the aggro
// area and the damage kinds with the type registry; safe to call again.
void RegisterEntityTypes();

}  // namespace kv
