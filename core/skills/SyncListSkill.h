#pragma once

#include "core/skills/Skill.h"
#include "net/SyncList.h"

namespace kv {

// The skills a living thing knows. Each element travels in the
// Skill wire layout, registered at start-up (InitReadWriters).
class SyncListSkill : public engine::SyncList<Skill> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
