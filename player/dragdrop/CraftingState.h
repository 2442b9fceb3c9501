#pragma once

#include <cstdint>

namespace kv {

// Where the client's crafting request stands.
enum class CraftingState : std::uint8_t { None = 0, InProgress = 1, Success = 2, Failed = 3 };

}  // namespace kv
