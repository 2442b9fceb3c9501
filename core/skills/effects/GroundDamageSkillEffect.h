#pragma once

#include <cstddef>
#include <cstdint>

#include "core/skills/effects/SkillEffect.h"

namespace kv {

class BuffSkill;

// The damaging zone an area skill leaves on the ground. Every second from its
// start the server hurts what the caster may attack within `range` and in sight,
// each living thing once; the zone lasts `time` seconds (a zone meant to hurt n
// times needs a little more than n seconds). Its caster is the synchronised one:
// a zone whose caster is gone hurts no one but lasts until its end.
class GroundDamageSkillEffect : public SkillEffect {
 public:
  // Set by the area skill.
  float time = 1;
  std::int32_t damage = 0;
  float range = 0;
  // From the template.
  float stunChance = 0;
  float stunTime = 0;
  const BuffSkill* applyBuffOnTarget = nullptr;
  // Level at which that buff is given; set by the area skill.
  std::int32_t skillLevel = 0;
  // Engine time at which the zone ends; set when it starts.
  double endTime = 0;

  // At most this many colliders are looked at per tick.
  static constexpr std::size_t kColliders = 100;

  // One tick (server).
  void DealDamage();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void OnStartServer() override;
  void Update() override;
};

}  // namespace kv
