#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace kv {

// An object that removes itself after `timer` seconds, fading out over its last
// second when `fade` is set and it lives longer than that.
class TemporaryGob : public engine::Component {
 public:
  float timer = 0;
  bool fade = true;
  engine::Ref<engine::SpriteRenderer> sprite;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;

 private:
  engine::Routine Timer();
  engine::Routine Fader(float delay);
};

}  // namespace kv
