/*
 * Gates and starts the use of an inventory item. CanUse tests the level limits and then the
 * cooldown, and Use starts that cooldown; both go through cooldownCategory(), so one use blocks
 * every item with the same key. Use repeats none of the tests, so CanUse has to be asked first.
 */
#include "core/items/UsableItem.h"

#include <string>

#include "core/definitions/Placeholders.h"
#include "core/support/TextFormat.h"
#include "inventory/operations/ItemPopup.h"
#include "player/GameServer.h"
#include "player/Player.h"

namespace kv {

const std::string& UsableItem::cooldownCategory() const {
  // The search also gives npos for an empty string, so empty and white-space-only categories both
  // fall back to the item's name.
  const bool blank = _cooldownCategory.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
  return blank ? name() : _cooldownCategory;
}

bool UsableItem::CanUse(Player& player, int) const {
  if (player.level < minLevel) {
    ItemPopup::Refusal(player, "lvl " + std::to_string(minLevel) + " is required");
    return false;
  }
  // With minLevel 10 and maxLevel 20, level 20 still passes and 21 is refused.
  if (maxLevel > 0 && maxLevel < player.level) {
    ItemPopup::Refusal(player, "lvl " + std::to_string(maxLevel) + " max required");
    return false;
  }
  return player.GetItemCooldown(cooldownCategory()) == 0;
}

bool UsableItem::Use(Player& player, int) const {
  if (cooldown <= 0) return false;
  player.SetItemCooldown(cooldownCategory(), cooldown);
  return true;
}

bool UsableItem::UseOnGameServer(Player& player, int inventoryIndex) const {
  GameServer* server = GameServer::In(player.world());
  return server && server->UseItem(player, *this, inventoryIndex);
}

std::string UsableItem::ToolTip() const {
  std::string tip = ScriptableItem::ToolTip();
  Placeholders::Replace(tip, "{MINLEVEL}", TextFormat::Integer(minLevel));
  return tip;
}

void UsableItem::Fields(engine::FieldVisitor& visitor) {
  ScriptableItem::Fields(visitor);
  visitor.Field("minLevel", minLevel);
  visitor.Field("maxLevel", maxLevel);
  visitor.Field("cooldown", cooldown);
  visitor.Field("_cooldownCategory", _cooldownCategory);
}

}  // namespace kv
