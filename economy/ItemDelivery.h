#pragma once

#include <cstdint>

#include "core/items/ItemSlot.h"

namespace kv {

// Items and gold waiting for a player to collect. The fields are in wire order.
struct ItemDelivery {
  ItemSlot itemSlot;
  std::int32_t gold = 0;

  friend bool operator==(const ItemDelivery&, const ItemDelivery&) = default;
};

}  // namespace kv
