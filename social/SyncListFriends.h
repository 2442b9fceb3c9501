#pragma once

#include "social/Friend.h"
#include "net/SyncList.h"

namespace kv {

// A player's friend list, ignored players included. Each element travels in the
// Friend wire layout, registered at start-up (InitReadWriters).
class SyncListFriends : public engine::SyncList<Friend> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
