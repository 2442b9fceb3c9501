/*
 * Loads its clip into an audio source, turns looping off and starts it; without a source the call
 * does nothing.
 */
#include "player/effects/SFXPlay.h"

#include "engine/assets/Fields.h"
#include "engine/presentation/AudioSource.h"

namespace kv {

void SFXPlay::PlaySound() {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  source->clip = audioClip;
  source->loop = false;
  source->Play();
}

void SFXPlay::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("audioSource", audioSource);
  visitor.Field("audioClip", audioClip);
}

}  // namespace kv
