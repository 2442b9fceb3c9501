#pragma once

#include <cstdint>

namespace kv {

// A guild member's standing; travels as one byte.
enum class GuildRank : std::uint8_t { Member = 0, Vice = 1, Master = 2 };

}  // namespace kv
