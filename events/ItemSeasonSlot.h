#pragma once

#include <cstdint>

namespace kv {

// One season-pass reward a player has collected: its rank, and whether it is the
// premium track's. The fields are in wire order.
struct ItemSeasonSlot {
  std::int32_t rank = 0;
  bool prenium = false;

  friend bool operator==(const ItemSeasonSlot&, const ItemSeasonSlot&) = default;
};

}  // namespace kv
