#pragma once

namespace engine {

// Registers the navigation components (and the engine's types beneath them); safe to call again.
void RegisterNavigationTypes();

}  // namespace engine
