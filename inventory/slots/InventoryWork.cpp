/*
 * Tells from an entity's state, and from the slots held in a player's inventory, whether slot
 * changes may go ahead.
 */
#include "inventory/slots/InventoryWork.h"

#include "inventory/operations/InventoryHolds.h"
#include "player/Player.h"

namespace kv {

bool InventoryWork::IdleOrMoving(const Entity& entity) {
  const std::string& state = entity.state();
  return state == "IDLE" || state == "MOVING";
}

bool InventoryWork::AddTouchesHeld(const Player& player, const Item& item) {
  // With nothing held, no slot needs checking.
  if (!InventoryHolds::HoldsAny(player)) return false;
  for (int i = 0; i < player.inventory.size(); ++i) {
    const ItemSlot& slot = player.inventory[i];
    if ((slot.amount <= 0 || slot.item.StacksWith(item)) && InventoryHolds::Holds(player, i)) return true;
  }
  return false;
}

}  // namespace kv
