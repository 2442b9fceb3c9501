/*
 * Divides gold in whole units, so 100 among 3 gives 33 each and 1 to the looter.
 */
#include "inventory/loot/GoldShare.h"

namespace kv {

GoldShare GoldShare::Of(std::int64_t gold, std::size_t members) {
  if (members == 0) return {0, gold};
  const auto count = static_cast<std::int64_t>(members);
  return {gold / count, gold % count};
}

}  // namespace kv
