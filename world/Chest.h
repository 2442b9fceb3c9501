#pragma once

#include <string>

#include "core/entity/Entity.h"

namespace kv {

// A world object opened by killing it: damage never reaches it and it is never
// attacked. Its opening rules, loot and respawn come with the chest's own
// behaviour; until then its state stays what it is and its client step does
// nothing.
class Chest : public Entity {
 public:
  // Opening requires casting the "OpenChest" skill.
  bool needCast = false;

  bool IsDamageable() const override { return false; }
  bool IsAttackable() const override { return false; }
  EntityState UpdateServer() override;
  void UpdateClient() override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
