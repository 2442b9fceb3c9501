#pragma once

#include <cstdint>

namespace kv {

// The client's connection state, as the network manager holds it.
enum class NetworkState : std::int32_t { Offline = 0, Handshake = 1, Lobby = 2, World = 3 };

}  // namespace kv
