#pragma once

#include <cstdint>
#include <string_view>

#include "core/items/ItemSlot.h"
#include "core/items/SyncListItemSlot.h"

namespace kv {

// The slot rules of the bank and the pet bag beside room and adding (which the
// slot list itself holds): swapping, merging and moving filled slots forward.
class SlotList {
 public:
  static bool InRange(const SyncListItemSlot& list, int index) { return index >= 0 && index < list.size(); }
  // Exchanges two different slots; false for an index out of range or twice the same.
  static bool Swap(SyncListItemSlot& list, int fromIndex, int toIndex);
  // Moves as many units of `fromIndex` onto the stack at `toIndex` as it takes;
  // true when at least one moved.
  static bool Merge(SyncListItemSlot& list, int fromIndex, int toIndex);
  // Moves the filled slots among the first `count` forward past the empty ones,
  // in their order; true when something moved.
  static bool Compact(SyncListItemSlot& list, int count);
  // The first filled slot whose item has that name, or -1.
  static int IndexByName(const SyncListItemSlot& list, std::string_view itemName);
};

}  // namespace kv
