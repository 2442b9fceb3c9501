#pragma once

#include "events/Quest.h"
#include "net/SyncList.h"

namespace kv {

// A player's quests in progress. Each element travels in the
// Quest wire layout, registered at start-up (InitReadWriters).
class SyncListQuest : public engine::SyncList<Quest> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
