#pragma once

#include <cstdint>
#include <string>

#include "core/entity/Entity.h"

namespace kv {

// A living thing of the world that is neither a player nor a companion. What
// the entity and player rules read of it: the guard flag, the experience of a
// kill, and the reward lock of Entity. Its server state machine (idle,
// wandering, chasing, casting, dead, respawn) and its client animation come with
// the monster's own behaviour; until then its state stays what it is and its
// client step does nothing.
class Player;

class Monster : public Entity {
 public:
  // Whether a kill feeds the killer's pet (only its being above 0 is read).
  std::int64_t rewardExperience = 10;
  // Guards attack murderers only, and only murderers may attack them.
  bool isGuard = false;

  // The experience a kill of a monster of `levelMonster` gives a player of
  // `levelPlayer`: 0 more than 10 levels above it, 3 from level 20, else from 9
  // at level 1 down to 3 at level 19.
  std::int64_t RewardExperience(int levelPlayer, int levelMonster) const;
  // The same for that player, doubled while it carries a buff named "XPBonus".
  std::int64_t RewardExperience(const Player& player, int level) const;

  EntityState UpdateServer() override;
  void UpdateClient() override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
