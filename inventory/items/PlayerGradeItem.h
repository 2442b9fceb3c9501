#pragma once

#include <cstdint>

#include "core/items/UsableItem.h"

namespace kv {

// Grants a player grade (a status such as a pass); the game server decides.
class PlayerGradeItem : public UsableItem {
 public:
  std::uint8_t grade = 0;

  bool Use(Player& player, int inventoryIndex) const override { return UseOnGameServer(player, inventoryIndex); }

  void Fields(engine::FieldVisitor& visitor) override {
    UsableItem::Fields(visitor);
    visitor.Field("grade", grade);
  }
};

}  // namespace kv
