#pragma once

#include <cstdint>

#include "core/items/UsableItem.h"

namespace kv {

// Adds room to the bank (the extension is done by the game server).
class ExtendBankItem : public UsableItem {
 public:
  std::int32_t extendValue = 0;

  // The game server decides.
  bool Use(Player& player, int inventoryIndex) const override { return UseOnGameServer(player, inventoryIndex); }

  void Fields(engine::FieldVisitor& visitor) override {
    UsableItem::Fields(visitor);
    visitor.Field("extendValue", extendValue);
  }
};

}  // namespace kv
