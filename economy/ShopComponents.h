#pragma once

#include <cstdint>

namespace kv {

// One row of the item mall: an item (by name hash) with its price and promotion.
// The fields are in wire order.
struct ShopComponents {
  std::int32_t nameHashCode = 0;
  std::int32_t price = 0;
  std::uint8_t promo = 0;
  std::uint8_t categorie = 0;
  std::int32_t timerPromo = 0;

  friend bool operator==(const ShopComponents&, const ShopComponents&) = default;
};

}  // namespace kv
