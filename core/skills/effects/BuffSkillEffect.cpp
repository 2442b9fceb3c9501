/*
 * Keeps a buff's visual on its bearer while the named buff is present and its remaining time does
 * not rise; otherwise the server destroys it.
 */
#include "core/skills/effects/BuffSkillEffect.h"

#include "core/entity/Entity.h"
#include "net/NetworkTime.h"

namespace kv {

void BuffSkillEffect::Update() {
  if (const Entity* bearer = target()) {
    const int index = bearer->GetBuffIndexByName(buffName.get());
    if (index != -1) {
      const float remaining = bearer->buffs[index].BuffTimeRemaining(world().Get<engine::NetworkTime>().time());
      // The initial infinity lets the first frame pass. A fall from 3 to 2.9 goes on; a rise to 10
      // ends the effect.
      if (remaining <= lastRemainingTime) {
        FollowTarget();
        lastRemainingTime = remaining;
        return;
      }
    }
  }
  if (isServer()) DestroyOnServer();
}

}  // namespace kv
