#pragma once

#include <string>

#include "engine/assets/Fields.h"
#include "engine/math/Vector2.h"
#include "world/Summonable.h"

namespace kv {

// A companion that follows its owner and fights beside it. What the entity rules
// need now: it is a pet (never attacked, ignores defence, its kills count for
// its owner) and it grows with its level. Its synchronised state, server state
// machine, experience and presentation come with the pet's own behaviour; until
// then its state stays what it is and its client step does nothing.
class Pet : public Summonable {
 public:
  // The pet's scale at level 0; the level grows it by 1 % per level.
  engine::Vector2 scaleReference = engine::Vector2::one();

  // Scales the pet by its level: (scaleReference * (1 + level * 0.01), 1).
  void UpdatePetScaling();

  std::string UpdateServer() override;
  void UpdateClient() override;
};

}  // namespace kv
