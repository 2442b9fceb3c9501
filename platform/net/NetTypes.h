#pragma once

namespace engine {

// Registers the networking layer's components (and the engine's beneath them)
// with the type registry; safe to call again.
void RegisterNetTypes();

}  // namespace engine
