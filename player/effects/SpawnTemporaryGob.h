#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Template;
}

namespace kv {

class BuffSkillEffect;

// Leaves a trail of short-lived copies of `temporaryGob`, one every `timer`
// seconds, scattered around itself and behind the buff's bearer.
class SpawnTemporaryGob : public engine::Component {
 public:
  const engine::Template* temporaryGob = nullptr;
  float timer = 0;
  engine::Ref<BuffSkillEffect> buffSkillEffect;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;

 private:
  engine::Routine Spawner();
};

}  // namespace kv
