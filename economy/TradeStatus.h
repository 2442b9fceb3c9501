#pragma once

#include <cstdint>

namespace kv {

// Where a player stands in a trade; travels as one byte.
enum class TradeStatus : std::uint8_t { Free = 0, Locked = 1, Accepted = 2 };

}  // namespace kv
