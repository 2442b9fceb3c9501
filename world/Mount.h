#pragma once

#include <string>

#include "world/Summonable.h"

namespace kv {

// A companion its owner rides. The entity rules read only that an entity is a
// mount (never attacked; a Normal or Crit hit on the rider destroys it). Its
// colour, its following of the rider and its state machine come with the
// mount's own behaviour; until then its state stays what it is and its client
// step does nothing.
class Mount : public Summonable {
 public:
  // Where the rider's sprites sit on the mount.
  engine::Ref<engine::Transform> ownerFollowOffset;

  EntityState UpdateServer() override;
  void UpdateClient() override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
