#pragma once

#include "core/skills/Buff.h"
#include "net/SyncList.h"

namespace kv {

// Buffs of one kind have one definition at one level: a refresh changes only
// the end and the giver.
struct SameBuffKind {
  bool operator()(const Buff& a, const Buff& b) const { return a.hash == b.hash && a.level == b.level; }
};

// The buffs active on a living thing. Each element travels in the
// Buff wire layout, registered at start-up (InitReadWriters).
class SyncListBuff : public engine::SyncList<Buff, SameBuffKind> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
