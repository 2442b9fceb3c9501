#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}

namespace kv {

// Plays its clip once on its source; bound to animation and button events.
class SFXPlay : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  const engine::AudioClip* audioClip = nullptr;

  void PlaySound();
  void Fields(engine::FieldVisitor& visitor) override;
};

// The same, each time its object is enabled.
class SFXPlayOnEnable : public SFXPlay {
 protected:
  void OnEnable() override { PlaySound(); }
};

}  // namespace kv
