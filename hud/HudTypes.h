#pragma once

namespace kv {

// Registers the windows with the type registry; safe to call again.
void RegisterHudTypes();

}  // namespace kv
