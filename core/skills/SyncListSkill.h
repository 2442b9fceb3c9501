#pragma once

#include "core/skills/Skill.h"
#include "net/SyncList.h"

namespace kv {

// Skills of one kind have one definition at one level: a cast or a cooldown
// changes only the times.
struct SameSkillKind {
  bool operator()(const Skill& a, const Skill& b) const { return a.hash == b.hash && a.level == b.level; }
};

// The skills a living thing knows. Each element travels in the
// Skill wire layout, registered at start-up (InitReadWriters).
class SyncListSkill : public engine::SyncList<Skill, SameSkillKind> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
