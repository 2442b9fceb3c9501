#pragma once

namespace engine {

// Registers the physics components (and the engine's types beneath them) with the
// type registry; safe to call again.
void RegisterPhysicsTypes();

}  // namespace engine
