#pragma once

#include <cstdint>
#include <string>

#include "core/items/ItemSlot.h"

namespace kv {

// One offer of the auction house. The fields are in wire order.
struct ItemAuctionHouse {
  std::uint32_t id = 0;
  ItemSlot itemSlot;
  std::uint32_t price = 0;
  std::string owner;
  std::uint32_t secondEnd = 0;

  friend bool operator==(const ItemAuctionHouse&, const ItemAuctionHouse&) = default;
};

}  // namespace kv
