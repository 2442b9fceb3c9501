#pragma once

#include <cstdint>
#include <string>

namespace kv {

// One row of a player's friend list (an ignored player is a row too). The
// fields are in wire order.
struct Friend {
  bool online = false;
  std::string name;
  std::int32_t level = 0;
  bool ignored = false;

  friend bool operator==(const Friend&, const Friend&) = default;
};

}  // namespace kv
