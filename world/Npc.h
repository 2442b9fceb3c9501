#pragma once

#include <string>

#include "core/entity/Entity.h"

namespace kv {

// A non-player character: it offers services to players, never attacks and
// cannot be attacked. Its service fields and its quest marker come with the
// non-player character's own Part; it has no server state machine, so its state
// stays what it is ("IDLE" from the start).
class Npc : public Entity {
 public:
  EntityState UpdateServer() override;
  void UpdateClient() override;
};

}  // namespace kv
