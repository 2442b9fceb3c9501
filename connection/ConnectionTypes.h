#pragma once

namespace kv {

// Registers the network manager, the authenticator and the screens of start-up,
// login and the lobby with the type registry; safe to call again.
void RegisterConnectionTypes();

}  // namespace kv
