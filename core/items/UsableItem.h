#pragma once

#include <cstdint>
#include <string>

#include "core/items/ScriptableItem.h"

namespace kv {

class Player;

// An item that can be used from the inventory, within level limits and a cooldown.
class UsableItem : public ScriptableItem {
 public:
  // Lowest player level that may use it.
  std::int32_t minLevel = 0;
  // Highest player level that may use it; 0 or less for no limit.
  std::int32_t maxLevel = 0;
  // Seconds of cooldown a use starts; 0 or less for none.
  float cooldown = 0;
  // The cooldown shared by the items of one category; read through cooldownCategory().
  std::string _cooldownCategory;

  // The category's name, or the item's own name when none is given, so items
  // without a category have separate cooldowns.
  const std::string& cooldownCategory() const;

  // On clients, once an item of this kind was used; no kind does anything here.
  virtual void OnUsed(Player&) const {}

  // Adds {MINLEVEL}.
  std::string ToolTip() const override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
