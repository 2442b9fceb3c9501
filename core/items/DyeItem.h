#pragma once

#include <string>

#include "core/items/UsableItem.h"

namespace kv {

// A dye for equipment of one category (the dyeing itself is the equipment's).
class DyeItem : public UsableItem {
 public:
  std::string category;
  engine::Color colorDye = engine::Color::clear();

  // The game server decides.
  bool Use(Player& player, int inventoryIndex) const override { return UseOnGameServer(player, inventoryIndex); }

  void Fields(engine::FieldVisitor& visitor) override {
    UsableItem::Fields(visitor);
    visitor.Field("category", category);
    visitor.Field("colorDye", colorDye);
  }
};

}  // namespace kv
