#pragma once

namespace kv {

// Registers the components of the road into the world (the network manager, the
// authenticator, the class start positions, the screens of start-up, login and
// the lobby) with the type registry; safe to call again.
void RegisterConnectionTypes();

}  // namespace kv
