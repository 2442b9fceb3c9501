#pragma once

#include "core/items/UsableItem.h"

namespace kv {

// Frees the points spent on strength, defence, agility and stamina; intelligence keeps its own.
class ResetAttributePoint : public UsableItem {
 public:
  bool Use(Player& player, int inventoryIndex) const override;
};

}  // namespace kv
