#pragma once

#include "core/items/UsableItem.h"

namespace engine {
class Template;
}

namespace kv {

// Builds an object on the free grid cell two units ahead of the player, or,
// as an eraser, removes the objects there that the player built.
class GroundBuildItem : public UsableItem {
 public:
  bool eraser = false;
  const engine::Template* gobToSpawn = nullptr;

  // A cell that holds anything collidable is refused ("Can't build here"). One
  // item is used up per object built; an eraser is never used up. The cooldown
  // starts either way.
  bool Use(Player& player, int inventoryIndex) const override;
  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
