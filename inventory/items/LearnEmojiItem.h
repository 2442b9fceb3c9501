#pragma once

#include <cstdint>

#include "core/items/UsableItem.h"

namespace kv {

// Teaches an emoji; the game server decides.
class LearnEmojiItem : public UsableItem {
 public:
  std::uint16_t id = 0;

  bool Use(Player& player, int inventoryIndex) const override { return UseOnGameServer(player, inventoryIndex); }

  void Fields(engine::FieldVisitor& visitor) override {
    UsableItem::Fields(visitor);
    visitor.Field("id", id);
  }
};

}  // namespace kv
