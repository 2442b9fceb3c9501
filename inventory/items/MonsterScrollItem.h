#pragma once

#include <cstdint>
#include <vector>

#include "core/items/UsableItem.h"

namespace engine {
class Template;
}

namespace kv {

// Calls monsters around the player: for each entry, `amount` of its monster at
// random points within `distanceMultiplier` of the player.
class MonsterScrollItem : public UsableItem {
 public:
  struct SpawnInfo {
    const engine::Template* monster = nullptr;
    std::int32_t amount = 0;
    float distanceMultiplier = 0;

    void Fields(engine::FieldVisitor& visitor);
  };
  std::vector<SpawnInfo> spawns;

  // Entries without a monster or with no amount are skipped; one scroll is used up.
  bool Use(Player& player, int inventoryIndex) const override;
  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
