#pragma once

#include "events/ItemSeasonSlot.h"
#include "net/SyncList.h"

namespace kv {

// The season-pass rewards a player has collected. Each element travels in the
// ItemSeasonSlot wire layout, registered at start-up (InitReadWriters).
class SyncListItemSeasonSlot : public engine::SyncList<ItemSeasonSlot> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
