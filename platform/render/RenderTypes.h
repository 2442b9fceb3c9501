#pragma once

namespace engine {

// Registers the drawing layer's components and data assets, so that scenes and
// templates that use them load in every run, headless ones included.
void RegisterRenderTypes();

}  // namespace engine
