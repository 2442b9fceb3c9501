#pragma once

#include <cstdint>

namespace kv {

// A quest a player has taken: its definition (by name hash) and how far it has
// come. The fields are in wire order.
struct Quest {
  std::int32_t hash = 0;
  std::int32_t progress = 0;
  bool completed = false;

  friend bool operator==(const Quest&, const Quest&) = default;
};

}  // namespace kv
