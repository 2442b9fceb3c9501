#pragma once

#include "core/skills/Buff.h"
#include "net/SyncList.h"

namespace kv {

// The buffs active on a living thing. Each element travels in the
// Buff wire layout, registered at start-up (InitReadWriters).
class SyncListBuff : public engine::SyncList<Buff> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
