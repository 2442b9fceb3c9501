#pragma once

#include <cstdint>
#include <string>

#include "core/entity/Entity.h"

namespace kv {

// A living thing of the world that is neither a player nor a companion. What
// the entity rules read of it: the guard flag, whether its kill gives
// experience, and the reward lock of Entity. Its server state machine (idle,
// wandering, chasing, casting, dead, respawn) and its client animation come with
// the monster's own behaviour; until then its state stays what it is and its
// client step does nothing.
class Monster : public Entity {
 public:
  // Experience of a kill (only its being above 0 is read now).
  std::int64_t rewardExperience = 10;
  // Guards attack murderers only, and only murderers may attack them.
  bool isGuard = false;

  std::string UpdateServer() override;
  void UpdateClient() override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
