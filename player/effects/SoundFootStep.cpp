/*
 * Starts and stops a walking sound as its entity starts and stops moving. A routine measures the
 * distance to the local player every half second, and LateUpdate turns the latest value into a
 * volume whenever it starts the sound.
 */
#include "player/effects/SoundFootStep.h"

#include <algorithm>

#include "core/entity/Entity.h"
#include "engine/assets/Fields.h"
#include "engine/presentation/AudioSource.h"
#include "engine/scene/Transform.h"
#include "player/Player.h"
#include "player/visuals/LocalPlayer.h"

namespace kv {

void SoundFootStep::Start() {
  // Steps of far walkers are heard softer.
  StartRoutine(CheckDistance());
}

void SoundFootStep::LateUpdate() {
  if (!entity || !audioSource) return;
  isMoving = entity->IsMoving();
  if (isMoving && !audioSource->isPlaying()) {
    // Set only when the sound starts, so it holds until the next start: 0.4 at distance 0, 0.2 at
    // 5, and 0 from 10 on.
    audioSource->volume = std::max(0.0f, 1 - distance / 10) * 0.4f;
    audioSource->Play();
  } else if (!isMoving && audioSource->isPlaying()) {
    audioSource->Stop();
  }
}

engine::Routine SoundFootStep::CheckDistance() {
  while (true) {
    co_await engine::WaitForSeconds{0.5};
    if (!player) player = LocalPlayer(world());
    const Entity* walker = entity.get();
    // For the local player's own steps the distance is left as it was.
    if (walker && player && walker != player.get()) {
      const engine::Vector3 a = walker->transform().position();
      const engine::Vector3 b = player->transform().position();
      distance = engine::Vector2::Distance({a.x, a.y}, {b.x, b.y});
    }
  }
}

void SoundFootStep::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("entity", entity);
  visitor.Field("audioSource", audioSource);
  visitor.Field("player", player);
  visitor.Field("distance", distance);
}

}  // namespace kv
