#pragma once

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
};

}  // namespace kv
