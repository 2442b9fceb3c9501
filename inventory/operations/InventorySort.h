#pragma once

#include <cstdint>
#include <string_view>

#include "core/items/SyncListItemSlot.h"

namespace kv {

// The sort of an item list (the inventory; the bank sorts the same way).
//
// The first stage moves occupied slots before empty ones, orders each run of
// adjacent items of exactly one definition class by non-increasing
// NameSortHash and merges equal stacks onto the earlier slot; it restarts after
// every swap or merge. The whole sort then carries, in four passes, the warp
// items, the mounts, the equipment and the potions to the front (each with the
// classes derived from it), running the first stage after every swap.
//
// The swaps and merges happen in that order on a copy of the slots, and a walk
// resumes where the last change can have made a difference instead of at the
// start, which gives the same order; the list then receives only the slots that
// differ.
class InventorySort {
 public:
  // a = b = 5381; the UTF-16 units at even positions update a = a * 33 ^ unit,
  // those at odd positions b = b * 33 ^ unit, up to the end or a unit 0; the
  // hash is a + b * 1566083941 (32 bits, wrapping).
  static std::int32_t NameSortHash(std::string_view text);

  static void SortBasic(SyncListItemSlot& slots);
  static void Sort(SyncListItemSlot& slots);
};

}  // namespace kv
