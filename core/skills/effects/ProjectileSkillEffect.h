#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/skills/effects/SkillEffect.h"
#include "engine/presentation/Animator.h"
#include "engine/scene/Object.h"

namespace kv {

// A homing projectile: at every fixed step it flies towards the centre of its
// target's collider, and on arrival the server hits the target for the caster's
// damage plus its own. It cannot miss; the server destroys it on arrival or as
// soon as its target or caster is gone. Damage and stun are the server's alone
// (not synchronised).
class ProjectileSkillEffect : public SkillEffect {
 public:
  engine::Ref<engine::Animator> animator;
  // Units per second.
  float speed = 25;
  std::int32_t damage = 1;
  float stunChance = 0;
  float stunTime = 0;
  // Turn the object towards the target.
  bool orientationDynamic = false;
  // Messages sent to the projectile's object when it is placed.
  std::vector<std::string> onSetInitialPosition;

  // When target and caster exist, puts the projectile at the caster's effect mount
  // and sends the onSetInitialPosition messages.
  void SetInitialPosition();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnStartClient() override;
  void FixedUpdate() override;
  void Update() override;
};

}  // namespace kv
