#pragma once

#include "core/items/UsableItem.h"
#include "engine/math/Vector2.h"

namespace kv {

// Moves the player at once to a place and clears its target; it is never used up.
class WarpItem : public UsableItem {
 public:
  engine::Vector2 position;

  bool Use(Player& player, int inventoryIndex) const override;
  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
