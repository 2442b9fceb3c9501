#pragma once

#include <string>

#include "core/items/UsableItem.h"

namespace kv {

// Teaches a title; the game server decides.
class LearnTitleItem : public UsableItem {
 public:
  std::string title;

  bool Use(Player& player, int inventoryIndex) const override { return UseOnGameServer(player, inventoryIndex); }

  void Fields(engine::FieldVisitor& visitor) override {
    UsableItem::Fields(visitor);
    visitor.Field("title", title);
  }
};

}  // namespace kv
