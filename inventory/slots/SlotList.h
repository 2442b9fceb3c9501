#pragma once

#include <cstdint>
#include <string_view>

#include "core/items/ItemSlot.h"
#include "core/items/SyncListItemSlot.h"

namespace kv {

// The slot rules of the bank and the pet bag: room, adding, swapping, merging
// and moving filled slots forward. A stack takes only units equal in every
// field (Item::StacksWith), so stacking never makes a bound unit free, nor
// loses a dye or an enchantment.
class SlotList {
 public:
  // Room for `amount` units (a positive number) of the item: a full stack per
  // empty slot, and with `ontoStacks` what the stacks it may join still hold.
  static bool CanAdd(const SyncListItemSlot& list, const Item& item, std::int32_t amount, bool ontoStacks);
  // All of `amount` or nothing: onto the stacks it may join first (with
  // `ontoStacks`), then into empty slots in index order, at most a full stack each.
  static bool Add(SyncListItemSlot& list, const Item& item, std::int32_t amount, bool ontoStacks);
  static bool InRange(const SyncListItemSlot& list, int index) { return index >= 0 && index < list.size(); }
  // Exchanges two different slots; false for an index out of range or twice the same.
  static bool Swap(SyncListItemSlot& list, int fromIndex, int toIndex);
  // Moves as many units of `fromIndex` onto the stack at `toIndex` as it takes;
  // true when at least one moved.
  static bool Merge(SyncListItemSlot& list, int fromIndex, int toIndex);
  // Moves the filled slots among the first `count` forward past the empty ones,
  // in their order; true when something moved.
  static bool Compact(SyncListItemSlot& list, int count);
  // The units of the item in the filled slots (item equality).
  static std::int32_t Count(const SyncListItemSlot& list, const Item& item);
  // The first filled slot whose item has that name, or -1.
  static int IndexByName(const SyncListItemSlot& list, std::string_view itemName);
};

}  // namespace kv
