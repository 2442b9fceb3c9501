#pragma once

namespace kv {

// Registers the item and skill definitions and their value records (with
// their add-on hooks) with the type registry. Safe to call again.
void RegisterDefinitionTypes();

}  // namespace kv
