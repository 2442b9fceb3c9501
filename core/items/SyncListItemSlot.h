#pragma once

#include <cstdint>

#include "core/items/ItemSlot.h"
#include "net/SyncList.h"

namespace kv {

// Inventory, equipment, bank and pet-bag slots. Each element travels in the
// ItemSlot wire layout, registered at start-up (InitReadWriters).
class SyncListItemSlot : public engine::SyncList<ItemSlot> {
 public:
  using SyncList::SyncList;

  // Set, for a slot whose change may lie only in a field that the slot equality
  // ignores (binding, dye, enchantment, mode, shine): the list would keep the old
  // slot, so an empty slot goes first and the observers receive both writes.
  void SetWhole(int index, const ItemSlot& slot) {
    if ((*this)[index].HidesChangeTo(slot)) Set(index, ItemSlot());
    Set(index, slot);
  }

  // Room for `amount` units of the item: a full stack per empty slot and, with
  // `ontoStacks`, what the stacks it may join still hold. A stack takes only
  // units equal in every field (Item::StacksWith), so stacking never makes a
  // bound unit free, nor loses a dye or an enchantment. An amount of 0 or less
  // fits as soon as there is a slot.
  bool HasRoomFor(const Item& item, std::int32_t amount, bool ontoStacks = true) const;
  // All of `amount` or nothing: onto the stacks it may join first, in index
  // order (with `ontoStacks`), then into empty slots in index order, at most a
  // full stack each.
  bool AddUnits(const Item& item, std::int32_t amount, bool ontoStacks = true);
  // The units of the item in the filled slots (item equality).
  std::int32_t CountUnits(const Item& item) const;
};

}  // namespace kv
