#pragma once

#include <vector>

#include "core/items/UsableItem.h"

namespace kv {

// What a loot box may hold, in the order its pop-up shows them.
struct ScriptableItemLootBox {
  float chance = 0;
  const ScriptableItem* item = nullptr;

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("chance", chance);
    visitor.Field("item", item);
  }
};

// A roll from chanceMin (included) to chanceMax (excluded) wins the item.
struct ScriptableItemLootBoxCalc {
  float chanceMin = 0;
  float chanceMax = 0;
  const ScriptableItem* item = nullptr;

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("chanceMin", chanceMin);
    visitor.Field("chanceMax", chanceMax);
    visitor.Field("item", item);
  }
};

// A box that gives one item when opened; the game server opens it and answers
// with the box and the item won (Player::TargetLootBoxOpen).
class LootBoxItem : public UsableItem {
 public:
  // Every entry of `items` as likely as the others, instead of the ranges of `itemsCalc`.
  bool equalityChance = false;
  std::vector<ScriptableItemLootBox> items;
  std::vector<ScriptableItemLootBoxCalc> itemsCalc;

  bool Use(Player& player, int inventoryIndex) const override { return UseOnGameServer(player, inventoryIndex); }

  void Fields(engine::FieldVisitor& visitor) override {
    UsableItem::Fields(visitor);
    visitor.Field("equalityChance", equalityChance);
    visitor.Field("items", items);
    visitor.Field("itemsCalc", itemsCalc);
  }
};

}  // namespace kv
