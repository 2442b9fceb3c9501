#pragma once

#include "economy/ItemDelivery.h"
#include "net/SyncList.h"

namespace kv {

// What waits in a player's delivery box. Each element travels in the
// ItemDelivery wire layout, registered at start-up (InitReadWriters).
class SyncListItemDelivery : public engine::SyncList<ItemDelivery> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
