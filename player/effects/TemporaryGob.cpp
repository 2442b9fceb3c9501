/*
 * Start runs two independent routines: one destroys the object when its time is up, the other
 * lowers the sprite's opacity in steps before that.
 */
#include "player/effects/TemporaryGob.h"

#include <cstdint>

#include "engine/assets/Fields.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace kv {

void TemporaryGob::Start() {
  sprite = GetComponent<engine::SpriteRenderer>();
  // With a timer of 3 the fader waits 2 s and then takes ten steps of 0.1 s, ending about when the
  // object goes.
  if (fade && timer > 1) StartRoutine(Fader(timer - 1));
  StartRoutine(Timer());
}

engine::Routine TemporaryGob::Timer() {
  co_await engine::WaitForSeconds{timer};
  world().Destroy(sceneObject());
}

engine::Routine TemporaryGob::Fader(float delay) {
  co_await engine::WaitForSeconds{delay};
  for (int k = 1; k <= 10; ++k) {
    co_await engine::WaitForSeconds{0.1};
    // Single precision, truncated: 229, 204, 178, ... 25, 0.
    const float share = 1.0f - 0.1f * static_cast<float>(k);
    const auto alpha = static_cast<std::uint8_t>(share * 255.0f);
    // Each step sets red, green and blue to full, replacing any tint; without a sprite it only
    // passes the time.
    if (sprite) sprite->color = engine::Color::FromColor32({255, 255, 255, alpha});
  }
}

void TemporaryGob::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("timer", timer);
  visitor.Field("fade", fade);
  visitor.Field("sprite", sprite);
}

}  // namespace kv
