#pragma once

#include <cstdint>

#include "core/items/UsableItem.h"

namespace kv {

// Pays money: `value` of the currency `type` (0 bronze, 1 coins); the game server decides.
class MoneyItem : public UsableItem {
 public:
  std::int32_t type = 0;
  std::int32_t value = 0;

  bool Use(Player& player, int inventoryIndex) const override { return UseOnGameServer(player, inventoryIndex); }

  // Data files write the currency as "moneyType": "type" names the asset's class there.
  void Fields(engine::FieldVisitor& visitor) override {
    UsableItem::Fields(visitor);
    visitor.Field("moneyType", type);
    visitor.Field("value", value);
  }
};

}  // namespace kv
