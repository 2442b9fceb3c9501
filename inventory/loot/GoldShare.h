#pragma once

#include <cstddef>
#include <cstdint>

namespace kv {

// Corpse gold shared by a party, in whole bronze: every member the same share
// and the looter the remainder on top, so that together they get exactly what
// the corpse held. With nobody to share with, the looter takes it all.
struct GoldShare {
  std::int64_t each = 0;
  std::int64_t looter = 0;

  static GoldShare Of(std::int64_t gold, std::size_t members);
};

}  // namespace kv
