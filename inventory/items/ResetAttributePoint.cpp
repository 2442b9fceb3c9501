/*
 * Sets the four base attributes to zero in one loop over their SyncVars, then takes one item from
 * the slot.
 */
#include "inventory/items/ResetAttributePoint.h"

#include "inventory/operations/ItemSlotMoves.h"
#include "player/Player.h"

namespace kv {

bool ResetAttributePoint::Use(Player& player, int inventoryIndex) const {
  UsableItem::Use(player, inventoryIndex);
  for (engine::SyncVar<std::int32_t>* base :
       {&player.strengthBase, &player.defenseBase, &player.agilityBase, &player.staminaBase})
    *base = 0;
  ItemSlotMoves::TakeOne(player.inventory, inventoryIndex);
  return true;
}

}  // namespace kv
