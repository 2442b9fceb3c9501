#pragma once

#include <cstdint>
#include <string>

namespace kv {

// One row of an item mall purchase. The fields are in wire order.
struct ShopAttribute {
  std::string name;
  std::int32_t amount = 0;

  friend bool operator==(const ShopAttribute&, const ShopAttribute&) = default;
};

}  // namespace kv
