#pragma once

#include <limits>
#include <string>

#include "core/skills/effects/SkillEffect.h"

namespace kv {

// The visual of a buff on its bearer, for as long as the buff lasts. A refreshed
// buff ends it (its remaining time went up): the refresh spawns a new one.
// Synchronises the buff's name (dirty bit 4) after the base part.
class BuffSkillEffect : public SkillEffect {
  engine::SyncVarLevel<BuffSkillEffect, SkillEffect> syncVarLevel{this};

 public:
  engine::SyncVar<std::string> buffName{this};
  // The buff's remaining time seen last frame.
  float lastRemainingTime = std::numeric_limits<float>::infinity();

 protected:
  void Update() override;
};

}  // namespace kv
