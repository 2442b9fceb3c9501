#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}

namespace kv {

// Plays a source each time its object is enabled: its own, or the scene's
// object named "OnEnableSound".
class SoundOnEnable : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> onEnableSound;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
};

}  // namespace kv
