#pragma once

namespace engine {

// Registers the engine's own types with the type registry; safe to call again.
void RegisterEngineTypes();

}  // namespace engine
