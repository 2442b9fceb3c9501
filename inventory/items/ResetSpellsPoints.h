#pragma once

#include "core/items/UsableItem.h"

namespace kv {

// Unlearns the skills of the player's class that are not learned by default and
// gives back one talent point per level above the first.
class ResetSpellsPoints : public UsableItem {
 public:
  bool Use(Player& player, int inventoryIndex) const override;
};

}  // namespace kv
