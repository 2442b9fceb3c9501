#pragma once

#include <cstdint>
#include <string>

#include "core/items/UsableItem.h"

namespace kv {

// Restores health, mana and the pet's health and gives experience; one is drunk per use.
class PotionItem : public UsableItem {
 public:
  std::int32_t usageHealth = 0;
  std::int32_t usageMana = 0;
  std::int32_t usageExperience = 0;
  std::int32_t usagePetHealth = 0;

  // Not at full health when it heals (nothing is wasted), nor in a PvP area
  // outside an open-PvP zone ("You can't use potion in pvp"). The heal is
  // halved while the PvP timer runs and shown to every observer.
  bool Use(Player& player, int inventoryIndex) const override;
  // Adds {USAGEHEALTH}, {USAGEMANA}, {USAGEEXPERIENCE} and {USAGEPETHEALTH}.
  std::string ToolTip() const override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
