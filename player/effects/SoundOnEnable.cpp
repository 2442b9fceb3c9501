/*
 * Plays a sound at each enabling. The scene is searched only while no source is set, and the one
 * found is kept; if there is none, nothing plays.
 */
#include "player/effects/SoundOnEnable.h"

#include "engine/assets/Fields.h"
#include "engine/presentation/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace kv {

void SoundOnEnable::OnEnable() {
  if (!onEnableSound)
    if (engine::SceneObject* shared = world().FindObject("OnEnableSound"))
      onEnableSound = shared->GetComponent<engine::AudioSource>();
  if (onEnableSound) onEnableSound->Play();
}

void SoundOnEnable::Fields(engine::FieldVisitor& visitor) { visitor.Field("onEnableSound", onEnableSound); }

}  // namespace kv
