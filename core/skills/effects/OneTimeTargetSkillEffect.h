#pragma once

#include "core/skills/effects/SkillEffect.h"

namespace kv {

// A short flash on a caster or a target: it follows its target and ends after
// `time` seconds, or at once when the target is gone.
class OneTimeTargetSkillEffect : public SkillEffect {
 public:
  // Seconds it lasts.
  float time = 1;
  // Engine time at which it ends; set when it starts.
  double endTime = 0;

  // A flash of the template on `on`, cast by `caster`, spawned on every client;
  // nothing without a template (server).
  static void Show(const engine::Template* prototype, Entity& caster, Entity& on);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace kv
