/*
 * Takes the excess over scale 1 at the start and removes it in even steps while the window of
 * DelayedChange runs.
 */
#include "player/visuals/TextMeshScaleSize.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace kv {

// A starting scale of 1.5 leaves 0.5 to lose, which over a duration of 0.25 is 2 a second.
void TextMeshScaleSize::Start() { Begin(transform().localScale().x - 1); }

void TextMeshScaleSize::Update() {
  if (!Running()) return;
  const engine::Vector3 scale = transform().localScale();
  const float step = perSecond * engine::Time::deltaTime();
  // Only x was measured; y loses the same step, so both arrive at 1 only if they started equal.
  transform().localScale({scale.x - step, scale.y - step, 1});
}

}  // namespace kv
