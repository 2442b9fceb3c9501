/*
 * An endless routine waits, then places one copy near its own object, shifted away from where the
 * buff's target looks. Start fetches the buff effect before it starts the routine.
 */
#include "player/effects/SpawnTemporaryGob.h"

#include "core/entity/Entity.h"
#include "core/skills/effects/BuffSkillEffect.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace kv {

void SpawnTemporaryGob::Start() {
  buffSkillEffect = GetComponent<BuffSkillEffect>();
  StartRoutine(Spawner());
}

engine::Routine SpawnTemporaryGob::Spawner() {
  while (true) {
    co_await engine::WaitForSeconds{timer};
    if (!temporaryGob) continue;
    engine::Vector2 back;
    if (const BuffSkillEffect* effect = buffSkillEffect.get())
      if (const Entity* bearer = effect->target()) back = bearer->lookDirection * 0.5f;
    const engine::Vector2 scatter = world().random().insideUnitCircle() * 0.5f;
    const engine::Vector3 at = transform().position();
    // The shift is subtracted: for a bearer looking along (1, 0), `back` is (0.5, 0) and the copy
    // lands half a unit to the left, give or take the scatter.
    world().Instantiate(*temporaryGob, {at.x + scatter.x - back.x, at.y + scatter.y - back.y, at.z});
  }
}

void SpawnTemporaryGob::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("temporaryGob", temporaryGob);
  visitor.Field("timer", timer);
  visitor.Field("buffSkillEffect", buffSkillEffect);
}

}  // namespace kv
