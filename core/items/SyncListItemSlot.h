#pragma once

#include "core/items/ItemSlot.h"
#include "net/SyncList.h"

namespace kv {

// Inventory, equipment, bank and pet-bag slots. Each element travels in the
// ItemSlot wire layout, registered at start-up (InitReadWriters).
class SyncListItemSlot : public engine::SyncList<ItemSlot> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
