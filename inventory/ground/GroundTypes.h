#pragma once

namespace kv {

// Registers the ground items' components, so that templates name them.
void RegisterGroundTypes();

}  // namespace kv
