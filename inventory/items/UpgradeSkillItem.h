#pragma once

#include <cstdint>

#include "core/items/UsableItem.h"

namespace kv {

class ScriptableSkill;

// Raises one skill from rank - 1 to rank, where the skill rules allow it.
class UpgradeSkillItem : public UsableItem {
 public:
  const ScriptableSkill* skill = nullptr;
  std::int32_t rank = 0;

  // Refused, after the cooldown started, with "Error" (the player lacks the
  // skill), the shown name + " rank to low" or " rank already know" (another
  // level than rank - 1), or "Can't use this" (the rules refuse now); each
  // refusal keeps the item. "Normal Attack (Warrior)" is shown as "Sword".
  bool Use(Player& player, int inventoryIndex) const override;
  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
