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

  // Whether the player may use the item in inventory slot `inventoryIndex`: the
  // level limits (refused with "lvl N is required" / "lvl N max required" in
  // red) and the cooldown (refused silently). Kinds add their own tests.
  virtual bool CanUse(Player& player, int inventoryIndex) const;
  // Server: the use; the base starts the cooldown of the category when the
  // item has one. True when the use did something, which observers are told of.
  virtual bool Use(Player& player, int inventoryIndex) const;
  // On clients, once an item of this kind was used; no kind does anything here.
  virtual void OnUsed(Player&) const {}

  // Adds {MINLEVEL}.
  std::string ToolTip() const override;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  // The use of the kinds whose effect the game server decides: nothing where none runs.
  bool UseOnGameServer(Player& player, int inventoryIndex) const;
};

}  // namespace kv
